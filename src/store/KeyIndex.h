#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pimvesk {

// Where the first key of each name is in one section of a profile document:
// a table of line numbers placed by the hash of the folded name (open
// addressing, eight bytes a slot, at most three slots in four taken), so that
// 100,000 starts cost less than a megabyte. It holds no names: when two
// hashes agree it asks for the folded name of the key on the line it has.
class KeyIndex {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // The folded name of the key on a line of the section.
    using NameOfLine = std::function<std::string(size_t line)>;

    // Empty, with room for `keys` names without growing.
    void Reset(size_t keys = 0);
    // How many names are indexed.
    size_t Size() const { return count_; }

    // The line of the first key of the folded name, or kNone.
    size_t Find(std::string_view folded, const NameOfLine& nameOf) const;
    // Indexes `line` as the first key of `folded`, a name not indexed yet;
    // the table grows as it needs.
    void Add(size_t line, std::string_view folded);

    // Fills an index Reset for `keyLines` lines as a section's key lines
    // come, in order, and tells `placed` of each whether it is the first of
    // its name (a later line of a name is not indexed). Each goes into its slot
    // a few lines after its hash is known, the slot fetched meanwhile: a table
    // of 100,000 names does not fit in the processor's cache, and waiting for
    // each slot in turn would cost most of a load.
    class Filler {
    public:
        using Placed = std::function<void(size_t line, bool first)>;
        Filler(KeyIndex& index, size_t keyLines, NameOfLine nameOf, Placed placed);
        void Add(size_t line, std::string folded);
        // Places the lines still waiting; call once the section's lines are in.
        void Finish();

    private:
        static constexpr size_t kAhead = 8;
        struct Pending {
            size_t line = 0;
            uint32_t hash = 0;
            std::string folded;
        };
        void Insert(Pending& key);

        KeyIndex& index_;
        NameOfLine nameOf_;
        Placed placed_;
        std::array<Pending, kAhead> pending_;
        size_t queued_ = 0;
    };

private:
    struct Slot {
        uint32_t line;
        uint32_t hash;
    };
    static constexpr uint32_t kEmpty = UINT32_MAX;

    size_t SlotOf(uint32_t hash) const;
    size_t NextSlot(size_t slot) const;
    // Puts `entry` in the first empty slot from its own on.
    void Place(Slot entry);
    void Reserve(size_t keys);

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

}  // namespace pimvesk
