#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pimvesk {

// No source of hers comes near this; a bigger file (or one that inflates to
// more) is refused before it fills the memory.
constexpr size_t kMaxInputBytes = 32u << 20;
// Nor does any source hold more than a million values (JSON), fields (CSV) or
// records: what a reader builds from one file stays bounded, however small
// the file that inflates to it.
constexpr size_t kMaxRecords = 1000000;

// What a reader may take from one file.
struct ReadLimits {
    size_t Bytes = kMaxInputBytes;  // of the file, and after inflating
    size_t Records = kMaxRecords;   // values, fields, records
};

// The whole file, at most `maxBytes`; Error naming the path otherwise.
std::string ReadInputFile(const std::string& path, size_t maxBytes = kMaxInputBytes);

bool IsGzip(std::string_view bytes);
// The inflated bytes of a gzip file, every member of it, at most `maxBytes`;
// Error naming the path when it is damaged, cut short or too big.
std::string Gunzip(std::string_view bytes, const std::string& path,
                   size_t maxBytes = kMaxInputBytes);

// "<path> は大きすぎます（32 MB までのファイルを読み込めます）"
std::string TooBigMessage(const std::string& path, size_t maxBytes = kMaxInputBytes);

// The refusal of a file past ReadLimits::Records: "値が多すぎます（100 万個まで
// 読み込めます）" for TooMany("値", "個", 1000000).
std::string TooMany(const char* what, const char* counter, size_t limit);

// The bytes as UTF-8 text: UTF-8 as it is (a BOM kept for the CSV reader),
// else CP932 (a spreadsheet's "CSV" on a Japanese system) converted. A NUL or
// bytes that are neither raise Error: a binary file.
std::string AsText(std::string_view bytes, const std::string& path);
bool IsValidUtf8(std::string_view text);

// Writes the file whole or not at all, readable by her alone (mode 0600):
// a temporary file beside it, fsynced, renamed into place.
void WritePrivateFile(const std::string& path, std::string_view bytes);

// The 1-based line of a byte offset.
size_t LineOfOffset(std::string_view text, size_t offset);

}  // namespace pimvesk
