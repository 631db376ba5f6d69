#pragma once

#include <string>

#include "exchange/HomeReader.h"
#include "store/VeskState.h"
#include "support/TestFiles.h"

namespace pimvesk::test {

// A data home in a fresh directory: PIMVESK.ini and data/ as the window
// keeps them.
struct HomeFixture {
    TempDir dir;

    std::string Home() const { return dir.Path() + "/"; }
    std::string Ini() const { return dir.File("PIMVESK.ini"); }
    std::string Month(int year, int month) const {
        return dir.File("data/" + std::to_string(year) + "_" + std::to_string(month) + ".pim");
    }
    HomeFiles Files() const { return HomeFilesFor(Ini()); }

    // A state record as the command line opens it: the settings loaded.
    void Open(VeskState& state) const;
};

// Every file under `dir` with its mode and bytes, one per line, sorted: equal
// snapshots mean nothing there changed.
std::string Snapshot(const std::string& dir);

// The bytes of a gzip file holding `bytes`.
std::string Gzip(std::string_view bytes);

}  // namespace pimvesk::test
