/*
 * Open builds a default state for the fixture's ini path and then loads its stored settings into
 * it. Snapshot renders a directory tree as lines sorted by path, each holding the permission bits
 * and, for files, the size and the bytes, so two snapshots differ on any change. Gzip compresses
 * bytes in memory with zlib into gzip framing.
 */
#include "HomeFixture.h"

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk::test {

void HomeFixture::Open(VeskState& state) const {
    OpenDefaultState(state, Ini());
    LoadReport report;
    LoadSettings(state, report);
}

std::string Snapshot(const std::string& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string line = std::to_string(info.st_mode & 0777) + " ";
        if (entry.is_regular_file()) {
            line += std::to_string(info.st_size) + " " + ReadBytes(entry.path().string());
        }
        entries[entry.path().string()] = line;
    }
    std::string snapshot;
    for (const auto& [path, line] : entries) {
        snapshot += path + " " + line + "\n";
    }
    return snapshot;
}

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of zlib's
    // own.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // compressBound plus 64 bytes leaves room for the gzip header and trailer, so a single
    // Z_FINISH call is expected to finish; any other result throws.
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        throw std::runtime_error("deflate");
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace pimvesk::test
