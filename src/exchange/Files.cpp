/*
 * Reads files brought in from outside within size limits, expands gzip, decides whether bytes are
 * text, and writes whole files private to her. ReadInputFile and Gunzip refuse input past
 * maxBytes, using the message TooBigMessage builds. AsText accepts UTF-8 as it is, and accepts
 * CP932 only when it converts back to the same bytes. WritePrivateFile writes a temporary file
 * beside the target and renames it into place, so a reader sees either the old file or the new one
 * whole.
 */
#include "exchange/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/Cp932.h"
#include "platform/Error.h"
#include "store/FileSystem.h"

namespace pimvesk {

namespace {

// "100 万" for a round million, else the number.
std::string CountText(size_t count) {
    // Exact multiples of ten thousand are counted in 万: 1000000 gives "100 万" and 10000 gives "1
    // 万".
    return count % 10000 == 0 ? std::to_string(count / 10000) + " 万" : std::to_string(count);
}

// The folder of a path: "notes.csv" gives "." and "/notes.csv" gives "/".
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string TooBigMessage(const std::string& path, size_t maxBytes) {
    // Shown in whole MB, rounded down: a limit of 16 << 20 bytes shows 16.
    return path + " は大きすぎます（" + std::to_string(maxBytes >> 20) +
           " MB までのファイルを読み込めます）";
}

std::string TooMany(const char* what, const char* counter, size_t limit) {
    return std::string(what) + "が多すぎます（" + CountText(limit) + counter + "まで読み込めます）";
}

std::string ReadInputFile(const std::string& path, size_t maxBytes) {
    // The store's own reading: a regular file only, never a wait on a pipe.
    FileSystem& fs = DefaultFileSystem();
    FileStamp stamp;
    if (const int error = fs.Stat(path, stamp); error != 0) {
        throw Error(CannotReadMessage(path, error));
    }
    if (static_cast<size_t>(stamp.size) > maxBytes) {
        throw Error(TooBigMessage(path, maxBytes));  // refused by its size before anything is read
    }
    std::string bytes;
    if (const int error = fs.ReadWhole(path, bytes, stamp); error != 0) {
        throw Error(CannotReadMessage(path, error));
    }
    if (bytes.size() > maxBytes) {  // it grew while being read
        throw Error(TooBigMessage(path, maxBytes));
    }
    return bytes;
}

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::string Gunzip(std::string_view bytes, const std::string& path, size_t maxBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {  // +16: the gzip wrapper
        throw Error(path + " を展開できません");
    }
    const auto fail = [&stream](const std::string& message) {
        inflateEnd(&stream);
        return Error(message);
    };
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[65536];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        // Output is checked after each 64 KiB round, so at most one buffer past maxBytes is held
        // before the input is refused.
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (out.size() > maxBytes) {
            throw fail(TooBigMessage(path, maxBytes));
        }
        if (rc == Z_STREAM_END) {
            // Another member may follow (gzip files may be joined end to end);
            // zeros that pad the end are no member.
            const std::string_view rest(reinterpret_cast<const char*>(stream.next_in),
                                        stream.avail_in);
            if (rest.find_first_not_of('\0') == std::string_view::npos) {
                break;
            }
            // inflateReset starts the next member where the last one ended; next_in and avail_in
            // stay as they were.
            inflateReset(&stream);
        } else if (rc != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
            // Damaged, or the input ended before the stream did.
            throw fail(path + " の gzip が壊れているか、途中で切れています");
        }
    }
    inflateEnd(&stream);
    return out;
}

// Accepts well-formed UTF-8 only. A lead byte sets the sequence length, and each continuation byte
// must be 10xxxxxx. The decoded value must not be overlong, a surrogate or past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least[length] is the smallest value that needs that length: C0 80 decodes to 0, which is
        // below 0x80, so it is refused as overlong.
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string AsText(std::string_view bytes, const std::string& path) {
    const std::string binary = path + " はテキストファイルではありません（バイナリファイルです）";
    // A NUL byte marks the file as binary even when the rest would decode.
    if (bytes.find('\0') != std::string_view::npos) {
        throw Error(binary);
    }
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // Bytes that are not UTF-8 are taken as CP932 only when decoding and encoding again gives back
    // the same bytes; bytes that do not round-trip are called binary.
    std::string utf8 = Cp932ToUtf8(bytes);
    const auto back = Utf8ToCp932(utf8);
    if (!back || *back != bytes) {
        throw Error(binary);
    }
    return utf8;
}

void WritePrivateFile(const std::string& path, std::string_view bytes) {
    struct stat info {};
    // A folder at the path is refused before any temporary file is made.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw Error(CannotWriteMessage(path, EISDIR));
    }
    const std::string directory = ParentOf(path);
    // The temporary file sits in the same folder as the target, so the rename replaces the target
    // in one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // mode 0600
    if (fd < 0) {
        throw Error(CannotWriteMessage(path, errno));
    }
    int error = 0;
    // Writes repeat until every byte is out; a write cut short by a signal (EINTR) is tried again.
    for (std::string_view rest = bytes; !rest.empty() && error == 0;) {
        const ssize_t put = ::write(fd, rest.data(), rest.size());
        if (put < 0 && errno != EINTR) {
            error = errno;
        } else if (put > 0) {
            rest.remove_prefix(static_cast<size_t>(put));
        }
    }
    // Synced before the rename so that the name never points at bytes not yet on disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    // On any failure the temporary file is removed and the target is left as it was.
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw Error(CannotWriteMessage(path, error));
    }
    // Syncing the folder makes the rename itself last. A failure here is not reported, since the
    // file is already in place.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

size_t LineOfOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace pimvesk
