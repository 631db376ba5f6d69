#include "platform/Error.h"

#include <cerrno>

namespace pimvesk {

namespace {

std::string Cause(int error) {
    switch (error) {
        case 0:
            return "";
        case ENOSPC:
        case EDQUOT:
            return "（ディスクの空きが足りません）";
        case EROFS:
            return "（読み取り専用の場所です）";
        case EACCES:
        case EPERM:
            return "（権限がありません）";
        case EIO:
            return "（入出力エラーです）";
        case ENOENT:
            return "（フォルダーがありません）";
        case ENOTDIR:
            return "（途中にフォルダーでないものがあります）";
        case EISDIR:
            return "（フォルダーです）";
        case ENXIO:  // what opening a socket gives, and what we give a named pipe
            return "（通常のファイルではありません）";
        case EILSEQ:
            return "（CP932 でない文字コードのファイルです）";
        default:
            return "（エラー番号 " + std::to_string(error) + "）";
    }
}

// Each control character as "\x1B" (C0 and DEL) or "\u009B" (C1, two bytes in
// UTF-8), so that a text never acts on the terminal or the box that shows it;
// a NUL as U+FFFD, as it always was. `keepLines` keeps line breaks and tabs.
std::string Shown(std::string_view text, bool keepLines) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == 0) {
            shown += "\xEF\xBF\xBD";
        } else if (keepLines && (byte == '\n' || byte == '\t')) {
            shown += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            shown += std::string("\\u00") + kHex[next >> 4] + kHex[next & 0xF];
            ++i;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace

std::string ShownInMessage(std::string_view utf8Text) {
    return Shown(utf8Text, false);
}

std::string ShownOnTerminal(std::string_view utf8Text) {
    return Shown(utf8Text, true);
}

std::string NotAnIntegerMessage(std::string_view utf8Text) {
    return "'" + ShownInMessage(utf8Text) + "' は整数ではありません";
}

std::string CannotWriteMessage(std::string_view path) {
    return std::string(path) + " に書き込めません";
}

std::string CannotReadMessage(std::string_view path) {
    return std::string(path) + " を読み込めません";
}

std::string CannotWriteMessage(std::string_view path, int error) {
    return CannotWriteMessage(path) + Cause(error);
}

std::string CannotReadMessage(std::string_view path, int error) {
    return CannotReadMessage(path) + Cause(error);
}

std::string CannotLockMessage(std::string_view path, int error) {
    return CannotLockMessage(path, error, "PimVesk を起動");
}

std::string CannotLockMessage(std::string_view path, int error, std::string_view what) {
    return std::string(path) + " をロックできないため、" + std::string(what) + "できません" +
           Cause(error);
}

std::string BadDateMessage() {
    return "日付に変換できない値が渡されました";
}

}  // namespace pimvesk
