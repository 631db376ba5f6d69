#include "store/ProfileDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Cp932.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view DecodeValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string EncodeValue(std::string_view value) {
    const bool quote =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) ||
         (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back()));
    if (quote) {
        return "\"" + std::string(value) + "\"";
    }
    return std::string(value);
}

// The part of a line after its blanks; a UTF-8 byte-order mark at the very
// start of the file counts as blank, so a file saved by a UTF-8 editor still
// finds its first section.
std::string_view Content(std::string_view text, bool firstLine) {
    if (firstLine && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Finds the line breaks of a file in order, memchr doing the scanning: each
// of CR and LF is searched for from where it was last found, so every byte is
// looked at about twice, however long the lines and whichever break they use.
class LineEnds {
public:
    explicit LineEnds(std::string_view bytes)
        : bytes_(bytes), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

    // The first CR or LF at or after `from`; npos when none.
    size_t Next(size_t from) {
        if (cr_ < from) {
            cr_ = Find('\r', from);
        }
        if (lf_ < from) {
            lf_ = Find('\n', from);
        }
        return std::min(cr_, lf_);
    }

private:
    size_t Find(char c, size_t from) const {
        if (from >= bytes_.size()) {
            return std::string_view::npos;
        }
        const void* hit = std::memchr(bytes_.data() + from, c, bytes_.size() - from);
        return hit == nullptr ? std::string_view::npos
                              : static_cast<size_t>(static_cast<const char*>(hit) - bytes_.data());
    }

    std::string_view bytes_;
    size_t cr_;  // the last CR found, or npos
    size_t lf_;
};

// The first ']' from `from` on that is not the trail byte of a double-byte character.
size_t FindCloseBracket(std::string_view text, size_t from) {
    size_t i = from;
    while (i < text.size() && text[i] != ']') {
        i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return std::min(i, text.size());
}

// A section name reads back from its header only when no ']' ends it early and
// its last double-byte character is whole (else the ']' would pass as a trail byte).
bool EndsWhole(std::string_view name) {
    size_t i = 0;
    while (i < name.size() && name[i] != ']') {
        i += IsCp932LeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
    }
    return i == name.size();
}

// The name of a header line: up to its closing ']', or to the end of the line.
std::string_view HeaderName(std::string_view content) {
    return Trim(content.substr(1, FindCloseBracket(content, 1) - 1));
}

bool HasBreakingByte(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string Shown(std::string_view name) {
    return ShownInMessage(Cp932ToUtf8(name));
}

void CheckSectionName(std::string_view section) {
    if (section.empty() || HasBreakingByte(section) || !EndsWhole(section) ||
        Trim(section).size() != section.size()) {
        throw Error(
            "セクション名 '" + Shown(section) +
            "' は使えません（空の名前、前後の空白、改行・NUL・] を含む名前は書き込めません）");
    }
}

void CheckKeyName(std::string_view key) {
    if (key.empty() || HasBreakingByte(key) || key.find('=') != std::string_view::npos ||
        key.front() == ';' || key.front() == '[' || Trim(key).size() != key.size()) {
        throw Error(
            "キー名 '" + Shown(key) +
            "' は使えません（空の名前、前後の空白、改行・NUL・= を含む名前、; や [ で始まる名前は"
            "書き込めません）");
    }
}

// The key name of a key line: up to its first '=', blanks trimmed.
std::string_view KeyName(std::string_view text) {
    return Trim(text.substr(0, text.find('=')));
}

}  // namespace

bool ProfileDocument::CanHoldValue(std::string_view value) {
    return !HasBreakingByte(value);
}

void ProfileDocument::CheckValue(std::string_view key, std::string_view value) {
    if (!CanHoldValue(value)) {
        throw Error("'" + Shown(key) + "' の値に改行や NUL を含めることはできません");
    }
}

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (IsCp932LeadByte(byte)) {
            ++i;  // the trail byte is part of the character, never a letter
        } else if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return folded;
}

std::string_view ProfileDocument::EolText(uint32_t eol) {
    switch (eol) {
        case kCrLf:
            return "\r\n";
        case kLf:
            return "\n";
        case kCr:
            return "\r";
        default:
            return "";
    }
}

std::string_view ProfileDocument::Text(const Line& line) const {
    const std::string& buffer = line.added ? added_ : source_;
    if (line.length == kLong) {
        const LongRef& place = longs_[line.ref];
        return std::string_view(buffer).substr(place.start, place.length);
    }
    return std::string_view(buffer).substr(line.ref, line.length);
}

ProfileDocument::Line ProfileDocument::Place(size_t start, size_t length, bool added, Eol eol,
                                             Kind kind) {
    Line line;
    if (start <= UINT32_MAX && length < kLong) {
        line.ref = static_cast<uint32_t>(start);
        line.length = static_cast<uint32_t>(length);
    } else {
        line.ref = static_cast<uint32_t>(longs_.size());
        line.length = kLong;
        longs_.push_back({start, length});
    }
    line.added = added ? 1 : 0;
    line.eol = eol;
    line.kind = kind;
    return line;
}

ProfileDocument::Line ProfileDocument::AddLine(std::string_view text, Eol eol, Kind kind) {
    const size_t start = added_.size();
    added_ += text;
    return Place(start, text.size(), true, eol, kind);
}

std::string ProfileDocument::FoldedKeyOf(const Line& line) const {
    return FoldName(KeyName(Text(line)));
}

KeyIndex::NameOfLine ProfileDocument::NamesOf(const Section& section) const {
    return [this, &section](size_t line) { return FoldedKeyOf(section.lines[line]); };
}

size_t ProfileDocument::FindKey(const Section& section, std::string_view folded) const {
    return section.keys.Find(folded, NamesOf(section));
}

KeyIndex::Filler ProfileDocument::FillerOf(Section& section, size_t keyLines) const {
    section.duplicates = 0;
    return KeyIndex::Filler(section.keys, keyLines, NamesOf(section),
                            [&section](size_t line, bool first) {
                                section.lines[line].first = first ? 1 : 0;
                                section.duplicates += first ? 0 : 1;
                            });
}

void ProfileDocument::Reindex(Section& section) {
    size_t keyLines = 0;
    for (const Line& line : section.lines) {
        keyLines += line.kind == kKey ? 1 : 0;
    }
    KeyIndex::Filler filler = FillerOf(section, keyLines);
    for (size_t i = 0; i < section.lines.size(); ++i) {
        if (section.lines[i].kind == kKey) {
            filler.Add(i, FoldedKeyOf(section.lines[i]));
        }
    }
    filler.Finish();
    FindLastKey(section);
}

void ProfileDocument::FindLastKey(Section& section) {
    section.lastKey = 0;
    for (size_t i = section.lines.size(); i-- > 0;) {
        if (section.lines[i].kind == kKey || section.lines[i].kind == kHeader) {
            section.lastKey = i;
            return;
        }
    }
}

void ProfileDocument::RemoveLines(Section& section, const std::vector<bool>& doomed) {
    std::vector<Line>& lines = section.lines;
    std::vector<size_t> gapEnds;  // in the kept lines: each the first line after a gap
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (doomed[i]) {
            if (gapEnds.empty() || gapEnds.back() != kept) {
                gapEnds.push_back(kept);
            }
            continue;
        }
        lines[kept++] = lines[i];
    }
    lines.resize(kept);
    // A line ending in a lone CR now followed by an empty line ending in LF
    // reads as one line ending in CRLF.
    std::vector<bool> joined(lines.size(), false);
    bool any = false;
    for (size_t next : gapEnds) {
        if (next == 0 || next >= lines.size() || lines[next].length != 0 ||
            lines[next].eol != kLf || lines[next - 1].eol != kCr) {
            continue;
        }
        lines[next - 1].eol = kCrLf;
        joined[next] = any = true;
    }
    if (any) {
        size_t to = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!joined[i]) {
                lines[to++] = lines[i];
            }
        }
        lines.resize(to);
    }
    Reindex(section);
}

ProfileDocument::ProfileDocument(std::string bytes) : source_(std::move(bytes)) {
    const std::string_view text = source_;
    // Each line in turn: where it starts, its length and its line ending.
    const auto forEachLine = [text](const auto& visit) {
        size_t start = 0;
        LineEnds lineEnds(text);
        while (start < text.size()) {
            const size_t end = lineEnds.Next(start);
            const size_t lineStart = start;
            if (end == std::string_view::npos) {
                start = text.size();
                visit(lineStart, text.size() - lineStart, kNoEol);
                continue;
            }
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            start = end + (crlf ? 2 : 1);
            visit(lineStart, end - lineStart, crlf ? kCrLf : text[end] == '\r' ? kCr : kLf);
        }
    };
    const auto isHeader = [](std::string_view content) {
        return !content.empty() && content.front() == '[';
    };
    const auto keyName = [](std::string_view content) -> std::optional<std::string_view> {
        const size_t equals = content.find('=');
        if (content.empty() || content.front() == ';' || equals == std::string_view::npos) {
            return std::nullopt;
        }
        return Trim(content.substr(0, equals));
    };
    // The lines and keys of each section counted first, so that each holds
    // exactly its lines and its table of keys never grows in steps (100,000
    // starts in one section).
    std::vector<std::pair<size_t, size_t>> counts = {{0, 0}};
    bool firstLine = true;
    forEachLine([&](size_t start, size_t length, Eol) {
        const std::string_view content = Content(text.substr(start, length), firstLine);
        firstLine = false;
        if (isHeader(content)) {
            counts.emplace_back(0, 0);
        } else if (counts.size() > 1 && keyName(content)) {
            ++counts.back().second;
        }
        ++counts.back().first;
    });
    sections_.emplace_back().lines.reserve(counts[0].first);  // the lines before the first section
    std::optional<KeyIndex::Filler> filler;
    const auto finishSection = [&] {
        if (filler) {
            filler->Finish();
            FindLastKey(sections_.back());
        }
    };
    firstLine = true;
    forEachLine([&](size_t start, size_t length, Eol eol) {
        const std::string_view content = Content(text.substr(start, length), firstLine);
        firstLine = false;
        Kind kind = kOther;
        std::optional<std::string_view> key;
        if (isHeader(content)) {
            finishSection();
            Section& section = sections_.emplace_back();
            section.hasHeader = true;
            section.name = HeaderName(content);
            section.folded = FoldName(section.name);
            section.lines.reserve(counts[sections_.size() - 1].first);
            filler.emplace(FillerOf(section, counts[sections_.size() - 1].second));
            kind = kHeader;
        } else if (!content.empty() && content.front() == ';') {
            kind = kComment;
        } else if (sections_.back().hasHeader && (key = keyName(content))) {
            kind = kKey;
        }
        std::vector<Line>& lines = sections_.back().lines;
        lines.push_back(Place(start, length, false, eol, kind));
        if (kind == kKey) {
            filler->Add(lines.size() - 1, FoldName(*key));
        }
    });
    finishSection();
    IndexSections();
}

ProfileDocument::ProfileDocument(const ProfileDocument& other)
    : source_(other.source_),
      added_(other.added_),
      longs_(other.longs_),
      sections_(other.sections_) {
    IndexSections();
}

ProfileDocument& ProfileDocument::operator=(const ProfileDocument& other) {
    if (this != &other) {
        *this = ProfileDocument(other);
    }
    return *this;
}

void ProfileDocument::IndexSections() {
    byName_.clear();
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->hasHeader) {
            byName_[it->folded].push_back(it);
        }
    }
}

std::string ProfileDocument::Serialize() const {
    size_t size = 0;
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            size += Text(line).size() + EolText(line.eol).size();
        }
    }
    std::string bytes;
    bytes.reserve(size);
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            bytes += Text(line);
            bytes += EolText(line.eol);
        }
    }
    return bytes;
}

void ProfileDocument::SerializeInPieces(const std::function<void(std::string_view)>& sink,
                                        size_t piece) const {
    std::string buffer;
    buffer.reserve(piece);
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            const std::string_view text = Text(line);
            if (buffer.size() + text.size() > piece && !buffer.empty()) {
                sink(buffer);
                buffer.clear();
            }
            if (text.size() >= piece) {
                sink(text);  // a line longer than a piece goes as it is
            } else {
                buffer += text;
            }
            buffer += EolText(line.eol);
        }
    }
    if (!buffer.empty()) {
        sink(buffer);
    }
}

bool ProfileDocument::SerializesTo(std::string_view bytes) const {
    for (const Section& section : sections_) {
        for (const Line& line : section.lines) {
            for (const std::string_view part : {Text(line), EolText(line.eol)}) {
                if (bytes.substr(0, part.size()) != part) {
                    return false;
                }
                bytes.remove_prefix(part.size());
            }
        }
    }
    return bytes.empty();
}

ProfileDocument::Section* ProfileDocument::FindSection(std::string_view folded) {
    const auto found = byName_.find(std::string(folded));
    return found == byName_.end() ? nullptr : &*found->second.front();
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view folded) const {
    const auto found = byName_.find(std::string(folded));
    return found == byName_.end() ? nullptr : &*found->second.front();
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
    const Section* found = FindSection(FoldName(section));
    if (found == nullptr) {
        return std::nullopt;
    }
    const size_t line = FindKey(*found, FoldName(key));
    if (line == kNoLine) {
        return std::nullopt;
    }
    const std::string_view text = Text(found->lines[line]);
    return std::string(DecodeValue(text.substr(text.find('=') + 1)));
}

size_t ProfileDocument::KeyCount(std::string_view section) const {
    const Section* found = FindSection(FoldName(section));
    return found == nullptr ? 0 : found->keys.Size();
}

void ProfileDocument::ForEachKey(std::string_view section, const KeyVisitor& visit) const {
    const Section* found = FindSection(FoldName(section));
    if (found == nullptr) {
        return;
    }
    for (const Line& line : found->lines) {
        if (line.kind != kKey || !line.first) {
            continue;
        }
        const std::string_view text = Text(line);
        const size_t equals = text.find('=');
        visit(Trim(text.substr(0, equals)), DecodeValue(text.substr(equals + 1)));
    }
}

ProfileDocument::KeyValues ProfileDocument::SectionValues(std::string_view section) const {
    KeyValues values;
    ForEachKey(section, [&values](std::string_view key, std::string_view value) {
        values.emplace_back(key, value);
    });
    return values;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        if (section.hasHeader && &*byName_.at(section.folded).front() == &section) {
            names.push_back(section.name);
        }
    }
    return names;
}

void ProfileDocument::EnsureFinalLineBreak() {
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        if (!section->lines.empty()) {
            Line& last = section->lines.back();
            if (last.eol == kNoEol) {
                last.eol = kCrLf;
            }
            return;
        }
    }
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    return SetIn(FindSection(FoldName(section)), section, key, value);
}

bool ProfileDocument::SetIn(Section* found, std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::string foldedKey = FoldName(key);
    const size_t existing = found != nullptr ? FindKey(*found, foldedKey) : kNoLine;
    // Writing back what the file holds changes nothing, whatever it holds.
    if (existing != kNoLine) {
        const std::string_view text = Text(found->lines[existing]);
        if (DecodeValue(text.substr(text.find('=') + 1)) == value) {
            return false;
        }
    }
    CheckSectionName(section);
    CheckKeyName(key);
    CheckValue(key, value);

    if (existing != kNoLine) {
        // Keeps the key as it is spelt in the file.
        Line& line = found->lines[existing];
        const std::string_view text = Text(line);
        const std::string replaced =
            std::string(text.substr(0, text.find('=') + 1)) + EncodeValue(value);
        Line placed = AddLine(replaced, static_cast<Eol>(line.eol), kKey);
        placed.first = 1;
        line = placed;
        return true;
    }
    Line keyLine = AddLine(std::string(key) + "=" + EncodeValue(value), kCrLf, kKey);
    keyLine.first = 1;
    if (found == nullptr) {
        EnsureFinalLineBreak();
        Section& added = sections_.emplace_back();
        added.hasHeader = true;
        added.name = section;
        added.folded = FoldName(section);
        added.lines.push_back(AddLine("[" + std::string(section) + "]", kCrLf, kHeader));
        added.lines.push_back(keyLine);
        Reindex(added);
        byName_[added.folded].push_back(std::prev(sections_.end()));
        return true;
    }
    Line& after = found->lines[found->lastKey];
    if (after.eol == kNoEol) {
        after.eol = kCrLf;  // the file had no final line break
    }
    // Only lines that are no keys follow the last key: no key's place moves.
    const size_t place = found->lastKey + 1;
    found->lines.insert(found->lines.begin() + static_cast<std::ptrdiff_t>(place), keyLine);
    found->lastKey = place;
    found->keys.Add(place, foldedKey);
    return true;
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    Section* found = FindSection(FoldName(section));
    if (found == nullptr) {
        return false;
    }
    const std::string folded = FoldName(key);
    const size_t first = FindKey(*found, folded);
    if (first == kNoLine) {
        return false;
    }
    // Every line of the name goes: a later duplicate would otherwise come back
    // as the key's value.
    std::vector<bool> doomed(found->lines.size(), false);
    doomed[first] = true;
    if (found->duplicates > 0) {
        for (size_t i = first + 1; i < found->lines.size(); ++i) {
            doomed[i] = found->lines[i].kind == kKey && FoldedKeyOf(found->lines[i]) == folded;
        }
    }
    RemoveLines(*found, doomed);
    return true;
}

bool ProfileDocument::RemoveKeysIf(std::string_view section,
                                   const std::function<bool(std::string_view folded)>& remove) {
    Section* found = FindSection(FoldName(section));
    if (found == nullptr) {
        return false;
    }
    std::vector<bool> doomed(found->lines.size(), false);
    bool any = false;
    for (size_t i = 0; i < found->lines.size(); ++i) {
        if (found->lines[i].kind == kKey && remove(FoldedKeyOf(found->lines[i]))) {
            doomed[i] = any = true;
        }
    }
    if (any) {
        RemoveLines(*found, doomed);
    }
    return any;
}

bool ProfileDocument::WouldRewriteAsItIs(
    const Section& section, const std::function<bool(std::string_view folded)>& remove,
    size_t count,
    const std::function<void(size_t j, std::string& key, std::string& value)>& entry) const {
    // From the last key back, the run that the removal takes out, each line
    // compared with the key that would be written in its place.
    const std::vector<Line>& lines = section.lines;
    std::string key;
    std::string value;
    size_t i = section.lastKey;
    for (size_t j = count; j-- > 0; --i) {
        const Line& line = lines[i];
        if (line.kind != kKey || !line.first || line.eol != kCrLf) {
            return false;
        }
        entry(j, key, value);
        CheckKeyName(key);
        CheckValue(key, value);
        const std::string_view text = Text(line);
        const std::string encoded = EncodeValue(value);
        if (text.size() != key.size() + 1 + encoded.size() || !text.starts_with(key) ||
            text[key.size()] != '=' || !text.ends_with(encoded) || !remove(FoldName(key))) {
            return false;
        }
    }
    // Before the run, the last key that stays (or the header), and nothing
    // taken out before it; after the run, no empty LF line that the last key's
    // lone CR would join.
    if (lines[i].kind != kKey && lines[i].kind != kHeader) {
        return false;
    }
    for (size_t k = 1; k <= i; ++k) {
        if (lines[k].kind == kKey && remove(FoldedKeyOf(lines[k]))) {
            return false;
        }
    }
    const size_t after = section.lastKey + 1;
    return !(after < lines.size() && lines[after].length == 0 && lines[after].eol == kLf &&
             lines[i].eol == kCr);
}

bool ProfileDocument::ReplaceKeys(
    std::string_view section, const std::function<bool(std::string_view folded)>& remove,
    size_t count,
    const std::function<void(size_t j, std::string& key, std::string& value)>& entry) {
    std::string key;
    std::string value;
    const auto oneByOne = [&] {
        bool changed = RemoveKeysIf(section, remove);
        for (size_t j = 0; j < count; ++j) {
            entry(j, key, value);
            changed = Set(section, key, value) || changed;
        }
        return changed;
    };
    if (count > 0) {
        CheckSectionName(section);
    }
    Section* found = FindSection(FoldName(section));
    // The usual save of starts that did not change, seen in one walk, which
    // checks every name on its way.
    if (found != nullptr && count > 0 && WouldRewriteAsItIs(*found, remove, count, entry)) {
        return false;
    }
    // Every name first, so that a refusal changes nothing.
    for (size_t j = 0; j < count; ++j) {
        entry(j, key, value);
        CheckKeyName(key);
        CheckValue(key, value);
    }
    if (found == nullptr || count == 0) {
        return oneByOne();
    }
    // The lines the removal takes out; after it, the new keys go after the
    // last key that stays. When the lines taken out are exactly the run that
    // follows that key, each new key takes the place of one of them.
    std::vector<Line>& lines = found->lines;
    size_t removed = 0;
    size_t firstRemoved = kNoLine;
    size_t lastRemoved = 0;
    size_t lastKept = 0;  // the header when no key stays
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != kKey) {
            continue;
        }
        if (remove(FoldedKeyOf(lines[i]))) {
            firstRemoved = std::min(firstRemoved, i);
            lastRemoved = i;
            ++removed;
        } else {
            lastKept = i;
        }
    }
    const size_t runEnd = lastKept + 1 + removed;
    // Taking the run out could make the last kept line's lone CR and an empty
    // LF line after the run one CRLF; then there is no place to keep.
    const bool joins = runEnd < lines.size() && lines[runEnd].length == 0 &&
                       lines[runEnd].eol == kLf && lines[lastKept].eol == kCr;
    if (removed == 0 || firstRemoved != lastKept + 1 || lastRemoved + 1 != runEnd || joins) {
        return oneByOne();
    }
    bool changed = false;
    bool moved = false;  // a line of the run now holds another name, or none
    size_t place = lastKept + 1;
    size_t end = runEnd;
    for (size_t j = 0; j < count; ++j) {
        entry(j, key, value);
        const std::string folded = FoldName(key);
        if (!remove(folded)) {
            // A key the removal keeps, or one written earlier in this walk:
            // replaced where it is.
            if (const size_t existing = FindKey(*found, folded); existing != kNoLine) {
                changed = SetIn(found, section, key, value) || changed;
                continue;
            }
        }
        const std::string text = key + "=" + EncodeValue(value);
        if (place < end && lines[place].eol == kCrLf && Text(lines[place]) == text) {
            lines[place].first = 1;
        } else if (place < end) {
            Line line = AddLine(text, kCrLf, kKey);
            line.first = 1;
            lines[place] = line;
            changed = moved = true;
        } else {
            Line line = AddLine(text, kCrLf, kKey);
            line.first = 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), line);
            ++end;
            changed = moved = true;
        }
        found->lastKey = place;
        if (!remove(folded)) {
            found->keys.Add(place, folded);
        }
        ++place;
    }
    if (place < end) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        changed = moved = true;
    }
    if (moved) {
        Reindex(*found);
    }
    return changed;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
    const auto found = byName_.find(FoldName(section));
    if (found == byName_.end()) {
        return false;
    }
    // Every section of the name goes, so none of them can come back.
    for (const Sections::iterator& it : found->second) {
        sections_.erase(it);
    }
    byName_.erase(found);
    return true;
}

}  // namespace pimvesk
