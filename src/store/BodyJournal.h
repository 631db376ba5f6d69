#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "model/BodyRecord.h"

namespace pimvesk {

// Her temperatures and signs as the window holds them: the months read so
// far (a month is read when first needed, so that start-up reads none).
struct BodyJournal {
    BodyDays Days;
    std::set<std::pair<int64_t, unsigned>> MonthsRead;
    bool AllRead = false;  // every month file of the folder has been read
};

}  // namespace pimvesk
