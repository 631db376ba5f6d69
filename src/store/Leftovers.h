#pragma once

#include <string>
#include <vector>

#include "store/FileSystem.h"

namespace pimvesk {

// Removes the temporary files that saves cut off half-way (a kill, a power
// cut) left beside the settings file at `iniPath` and in its memo directory's
// data/ and body/: only names of our own pattern, each a partial copy of her records
// that no load reads. Run once the instance lock is held, when no save of ours
// can be under way. Returns the paths removed, sorted in each folder; one that cannot be removed is
// left for the next start.
std::vector<std::string> RemoveLeftoverTemporaries(FileSystem& fs, const std::string& iniPath);

}  // namespace pimvesk
