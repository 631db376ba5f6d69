/*
 * Lists, by path from the install prefix, every file an installation must hold: the program, the
 * desktop entry, the scalable icon and seven PNG sizes, the AppStream record, the English and
 * Japanese manual pages and the doc files. Both the install-tree and the package tests compare
 * against this list.
 */
#pragma once

#include <set>
#include <string>

#include "desktop/AppId.h"

namespace pimvesk::test {

// Every file an installation puts under its prefix, by path from the prefix.
inline std::set<std::string> InstalledFiles() {
    const std::string id = kAppId;
    std::set<std::string> files = {
        "bin/pimvesk",
        "share/applications/" + id + ".desktop",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/man/man1/pimvesk.1.gz",
        "share/man/ja/man1/pimvesk.1.gz",
        "share/doc/pimvesk/copyright",
        "share/doc/pimvesk/changelog.gz",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.insert("share/icons/hicolor/" + folder + "/apps/" + id + ".png");
    }
    return files;
}

}  // namespace pimvesk::test
