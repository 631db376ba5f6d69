#include "store/KeyIndex.h"

namespace pimvesk {

namespace {

uint32_t HashName(std::string_view folded) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : folded) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // Spread every bit over the high ones (names such as "17" and "71" differ little).
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return static_cast<uint32_t>((hash ^ (hash >> 33)) >> 32);
}

// Slots for `keys` names: at most three in four taken, so that a probe ends soon.
size_t SlotsFor(size_t keys) {
    return keys == 0 ? 0 : keys + keys / 3 + 8;
}

}  // namespace

size_t KeyIndex::SlotOf(uint32_t hash) const {
    return static_cast<size_t>((uint64_t{hash} * slots_.size()) >> 32);
}

// No division: it is on every probe.
size_t KeyIndex::NextSlot(size_t slot) const {
    return slot + 1 == slots_.size() ? 0 : slot + 1;
}

void KeyIndex::Reset(size_t keys) {
    slots_.assign(SlotsFor(keys), Slot{kEmpty, 0});
    count_ = 0;
}

size_t KeyIndex::Find(std::string_view folded, const NameOfLine& nameOf) const {
    if (slots_.empty()) {
        return kNone;
    }
    const uint32_t hash = HashName(folded);
    for (size_t slot = SlotOf(hash);; slot = NextSlot(slot)) {
        const Slot& entry = slots_[slot];
        if (entry.line == kEmpty) {
            return kNone;
        }
        if (entry.hash == hash && nameOf(entry.line) == folded) {
            return entry.line;
        }
    }
}

void KeyIndex::Place(Slot entry) {
    size_t slot = SlotOf(entry.hash);
    while (slots_[slot].line != kEmpty) {
        slot = NextSlot(slot);
    }
    slots_[slot] = entry;
}

void KeyIndex::Reserve(size_t keys) {
    const size_t needed = SlotsFor(keys);
    if (slots_.size() >= needed) {
        return;
    }
    // Half as much again, so that adding keys one by one grows it seldom.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(needed + needed / 2, Slot{kEmpty, 0});
    for (const Slot& entry : old) {
        if (entry.line != kEmpty) {
            Place(entry);
        }
    }
}

void KeyIndex::Add(size_t line, std::string_view folded) {
    Reserve(count_ + 1);
    Place(Slot{static_cast<uint32_t>(line), HashName(folded)});
    ++count_;
}

KeyIndex::Filler::Filler(KeyIndex& index, size_t keyLines, NameOfLine nameOf, Placed placed)
    : index_(index), nameOf_(std::move(nameOf)), placed_(std::move(placed)) {
    // One table for the whole section, never grown in steps.
    index_.Reset(keyLines);
}

void KeyIndex::Filler::Add(size_t line, std::string folded) {
    Pending& next = pending_[queued_ % kAhead];
    if (queued_ >= kAhead) {
        Insert(next);  // the one kAhead lines back, whose slot is fetched by now
    }
    next.line = line;
    next.hash = HashName(folded);
    next.folded = std::move(folded);
    __builtin_prefetch(&index_.slots_[index_.SlotOf(next.hash)]);
    ++queued_;
}

void KeyIndex::Filler::Finish() {
    for (size_t k = queued_ > kAhead ? queued_ - kAhead : 0; k < queued_; ++k) {
        Insert(pending_[k % kAhead]);
    }
    queued_ = 0;
}

void KeyIndex::Filler::Insert(Pending& key) {
    std::vector<Slot>& slots = index_.slots_;
    size_t slot = index_.SlotOf(key.hash);
    bool seen = false;
    while (slots[slot].line != kEmpty) {
        const Slot& entry = slots[slot];
        if (entry.hash == key.hash && nameOf_(entry.line) == key.folded) {
            seen = true;
            break;
        }
        slot = index_.NextSlot(slot);
    }
    if (!seen) {
        slots[slot] = Slot{static_cast<uint32_t>(key.line), key.hash};
        ++index_.count_;
    }
    placed_(key.line, !seen);
}

}  // namespace pimvesk
