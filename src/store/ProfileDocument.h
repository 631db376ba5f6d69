#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/KeyIndex.h"

namespace pimvesk {

// A profile (INI) file held as its lines, so that a rewrite keeps every line it
// does not change byte for byte. Names and values are CP932 byte strings.
//
// Reading: lines end in CRLF, LF or CR; blanks around names and values are
// trimmed; one pair of matching outer quotes is taken off a value; the first
// section of a name wins, and within it the first key of a name; names match
// case-insensitively (ASCII letters only, never a trail byte).
//
// Memory stays a small multiple of the file (settings of 100,000 starts): the
// document keeps the bytes it was read from, each line is eight bytes that
// point into them (or into the text written since), and each section finds
// its keys through a KeyIndex of line numbers.
class ProfileDocument {
public:
    using KeyValues = std::vector<std::pair<std::string, std::string>>;
    // A key as written (trimmed) and its value, as a read gives it.
    using KeyVisitor = std::function<void(std::string_view key, std::string_view value)>;

    ProfileDocument() = default;
    explicit ProfileDocument(std::string bytes);
    explicit ProfileDocument(std::string_view bytes) : ProfileDocument(std::string(bytes)) {}
    explicit ProfileDocument(const char* bytes) : ProfileDocument(std::string(bytes)) {}
    ProfileDocument(const ProfileDocument& other);
    ProfileDocument& operator=(const ProfileDocument& other);
    ProfileDocument(ProfileDocument&&) noexcept = default;
    ProfileDocument& operator=(ProfileDocument&&) noexcept = default;

    std::string Serialize() const;
    // The bytes of Serialize() handed to `sink` in pieces of about `piece`
    // bytes, never all held at once.
    void SerializeInPieces(const std::function<void(std::string_view)>& sink,
                           size_t piece = 65536) const;
    // Whether Serialize() would give `bytes`.
    bool SerializesTo(std::string_view bytes) const;
    // The bytes it was read from: Serialize() gives them back until a change.
    const std::string& Source() const { return source_; }

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The keys of the first section of that name, each once, in file order.
    KeyValues SectionValues(std::string_view section) const;
    void ForEachKey(std::string_view section, const KeyVisitor& visit) const;
    // How many keys ForEachKey visits.
    size_t KeyCount(std::string_view section) const;
    // Every section name once (the first spelling), in file order.
    std::vector<std::string> SectionNames() const;

    // Each returns whether the document changed. Names and values that would
    // break the file's structure raise Error and change nothing.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Takes out every line of the name, in one walk of the section.
    bool RemoveKey(std::string_view section, std::string_view key);
    // RemoveKey of every key of the section whose folded name `remove` picks,
    // in one walk of the section: removing thousands of keys one by one would
    // walk it thousands of times.
    bool RemoveKeysIf(std::string_view section,
                      const std::function<bool(std::string_view folded)>& remove);
    bool RemoveSection(std::string_view section);

    // RemoveKeysIf(section, remove), then Set of the `count` keys that
    // `entry(j, key, value)` gives in turn (names that differ from each
    // other), with the same result; a name or value that cannot be written
    // raises Error before anything changes. Lines that would be taken out and written
    // again as they were, where they were, stay as they are: rewriting 100,000
    // starts that did not change changes nothing and costs no memory.
    bool ReplaceKeys(
        std::string_view section, const std::function<bool(std::string_view folded)>& remove,
        size_t count,
        const std::function<void(size_t j, std::string& key, std::string& value)>& entry);

    // Whether a value can be written: no CR, LF or NUL in it. CheckValue
    // raises the Error that a Set of a value that cannot would.
    static bool CanHoldValue(std::string_view value);
    static void CheckValue(std::string_view key, std::string_view value);

private:
    enum Eol : uint32_t { kNoEol, kCrLf, kLf, kCr };
    enum Kind : uint32_t { kOther, kComment, kHeader, kKey };
    // The length that says: the text's place is in longs_[ref].
    static constexpr uint32_t kLong = (uint32_t{1} << 26) - 1;
    struct Line {
        uint32_t ref = 0;  // where the text starts in its buffer, or an index into longs_
        uint32_t length : 26 = 0;
        uint32_t eol : 2 = kNoEol;
        uint32_t kind : 2 = kOther;
        uint32_t added : 1 = 0;  // the text is in added_, else in source_
        // The first key line of its name in the section, the one that is read.
        uint32_t first : 1 = 0;
        bool operator==(const Line&) const = default;
    };
    static_assert(sizeof(Line) == 8);
    struct LongRef {
        size_t start;
        size_t length;
    };
    static constexpr size_t kNoLine = KeyIndex::kNone;

    struct Section {
        bool hasHeader = false;
        std::string name;         // trimmed, as written
        std::string folded;       // for matching
        std::vector<Line> lines;  // the header line first, when there is one
        size_t lastKey = 0;       // the last key line, or the header
        size_t duplicates = 0;    // key lines that are not the first of their name
        KeyIndex keys;            // the line of the first key of each name
    };
    using Sections = std::list<Section>;

    static std::string_view EolText(uint32_t eol);
    std::string_view Text(const Line& line) const;
    Line Place(size_t start, size_t length, bool added, Eol eol, Kind kind);
    Line AddLine(std::string_view text, Eol eol, Kind kind);
    std::string FoldedKeyOf(const Line& line) const;

    // What the section's index asks of the document: the folded name on a line.
    KeyIndex::NameOfLine NamesOf(const Section& section) const;
    size_t FindKey(const Section& section, std::string_view folded) const;
    // Fills a section's index as its key lines come, marking the first line
    // of each name and counting the others.
    KeyIndex::Filler FillerOf(Section& section, size_t keyLines) const;
    void Reindex(Section& section);
    void FindLastKey(Section& section);
    // Takes out the lines marked in `doomed`, then joins a line ending in a
    // lone CR and an empty line ending in LF that the gaps bring together,
    // as a fresh read of the bytes would have them.
    void RemoveLines(Section& section, const std::vector<bool>& doomed);
    // Whether ReplaceKeys would leave the section as it is: the keys it takes
    // out are the last ones, each exactly the key written in its place. One
    // walk, and the usual save of starts that did not change. Raises the
    // Error of a name or value met on the way that cannot be written.
    bool WouldRewriteAsItIs(
        const Section& section, const std::function<bool(std::string_view folded)>& remove,
        size_t count,
        const std::function<void(size_t j, std::string& key, std::string& value)>& entry) const;
    bool SetIn(Section* found, std::string_view section, std::string_view key,
               std::string_view value);

    Section* FindSection(std::string_view folded);
    const Section* FindSection(std::string_view folded) const;
    void IndexSections();
    void EnsureFinalLineBreak();

    std::string source_;          // the bytes read
    std::string added_;           // the text of lines written since
    std::vector<LongRef> longs_;  // lines too long, or too far in, for a Line
    Sections sections_;
    std::unordered_map<std::string, std::vector<Sections::iterator>> byName_;
};

// Folds ASCII letters to lower case, leaving the trail bytes of CP932
// double-byte characters as they are.
std::string FoldName(std::string_view name);

}  // namespace pimvesk
