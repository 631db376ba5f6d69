// The Windows program's folder: PIMVESK.ini and data/*.pim, read with the
// program's own rules, as they come off a Windows disk (names in any case).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "exchange/Files.h"
#include "exchange/HomeReader.h"
#include "exchange/Sources.h"
#include "platform/Cp932.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The entry of the folder whose name is `name` in any letter case.
std::optional<std::string> FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        throw Error(CannotReadMessage(folder, errno));
    }
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (Lower(entry->d_name) == name) {
            found = entry->d_name;
            if (found == name) {
                break;  // the spelling the program writes wins
            }
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    return names;
}

void RefuseTooBig(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<size_t>(info.st_size) > kMaxInputBytes) {
        throw Error(TooBigMessage(path));
    }
}

}  // namespace

Incoming ReadWindowsFolder(const std::string& path) {
    std::string folder = path;
    if (folder.back() != '/') {
        folder += '/';
    }
    const auto ini = FindEntry(folder, "pimvesk.ini");
    if (!ini) {
        throw Error(SourceError(path,
                                "PIMVESK.ini がないフォルダーです（Windows 版の PimVesk の"
                                "フォルダーか、PimVesk のファイルを選んでください）"));
    }
    const auto data = FindEntry(folder, "data");
    // A copy of our own data home brings its body folder too.
    HomeFiles files{folder + *ini, folder + data.value_or("data") + "/", folder + "body/"};
    // Each file as big as an import takes from anywhere, no bigger: a folder
    // from elsewhere is read whole into memory.
    RefuseTooBig(files.IniPath);
    for (const std::string& dir : {files.DataDir, files.BodyDir}) {
        for (const std::string& name : FileNamesIn(dir)) {
            RefuseTooBig(dir + name);
        }
    }
    LoadReport warnings;
    Holdings holdings;
    holdings = ReadHome(files, warnings);
    Incoming incoming;
    incoming.Format = "Windows 版のフォルダー";
    incoming.Settings = holdings.Settings;
    for (int32_t day : holdings.Starts) {
        incoming.Starts.push_back({day, "PIMVESK.ini"});
    }
    for (MemoRecord& memo : holdings.Memos) {
        incoming.Memos.push_back({memo.Day, memo.Category, std::move(memo.Text), true, "data"});
    }
    for (const auto& [day, body] : holdings.Body) {
        incoming.Body.push_back({day, body, "body"});
    }
    for (const std::string& warning : warnings.Messages()) {
        incoming.Skipped.push_back(warning);
    }
    return incoming;
}

}  // namespace pimvesk
