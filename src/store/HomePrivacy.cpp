#include "store/HomePrivacy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimvesk {

namespace {

// Takes the permissions of other users off one folder or regular file of
// hers; never follows a link. Whether it changed the mode.
bool TakeOthersOff(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool changed = ::fstat(fd, &info) == 0 &&
                         (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) &&
                         info.st_uid == ::geteuid() && (info.st_mode & 077) != 0 &&
                         ::fchmod(fd, info.st_mode & 07700) == 0;
    ::close(fd);
    return changed;
}

// The folder and the files directly in it; a folder that is a link is left
// alone, and what it leads to.
void TakeOthersOffFolder(const std::string& folder, std::vector<std::string>& changed) {
    const std::string path = folder.substr(0, folder.size() - 1);  // no closing '/' to follow
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return;
    }
    if (TakeOthersOff(path)) {
        changed.push_back(path);
    }
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(dir)) {
        files.push_back(folder + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& file : files) {
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && TakeOthersOff(file)) {
            changed.push_back(file);
        }
    }
}

}  // namespace

std::vector<std::string> MakeHomePrivate(const std::string& home) {
    std::vector<std::string> changed;
    for (const char* folder : {"", "data/", "body/", "backups/"}) {
        TakeOthersOffFolder(home + folder, changed);
    }
    return changed;
}

std::string HomeMadePrivateMessage(size_t changed) {
    return "データ（フォルダーとファイル " + std::to_string(changed) +
           " 個）を、ほかのユーザーが読めないようにしました";
}

}  // namespace pimvesk
