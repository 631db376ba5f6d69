#pragma once

#include <string>
#include <vector>

namespace pimvesk {

// Makes her data home hers alone, as PimVesk makes it: the home folder, data/,
// body/ and backups/ lose every permission of other users (0700 at most), and so do
// the files in them that are hers (0600 at most); her own permissions stay,
// and links and what belongs to someone else are left alone. A home copied in
// with umask 022 is readable by every user until then, and saves keep a
// file's mode. `home` ends with its separator. Returns the paths it changed.
std::vector<std::string> MakeHomePrivate(const std::string& home);

// What she is told when it changed anything: "データ（フォルダーとファイル
// 3 個）を、ほかのユーザーが読めないようにしました".
std::string HomeMadePrivateMessage(size_t changed);

}  // namespace pimvesk
