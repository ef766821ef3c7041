// Output files on Windows: the UTF-8 paths become the system's UTF-16 ones,
// and MoveFileExW replaces the old file (rename refuses an existing one).
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cwchar>

#include "app/render_tool/output_file.h"

namespace landscape {
namespace {

std::wstring wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
    return converted;
}

std::string reasonOf(int error) { return std::strerror(error); }

std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = "system error ";
    char number[16];
    reason.append(number, std::to_chars(number, number + sizeof number, static_cast<unsigned long>(error)).ptr);
    if (text) {
        std::wstring words(text);
        LocalFree(text);
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.'))
            words.pop_back();
        const int length = WideCharToMultiByte(CP_UTF8, 0, words.data(), static_cast<int>(words.size()), nullptr,
                                               0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, words.data(), static_cast<int>(words.size()), utf8.data(), length,
                            nullptr, nullptr);
        if (!utf8.empty()) reason = utf8;
    }
    return reason;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\:"); }

int openTemporary(const std::wstring& target, std::wstring& name) {
    const std::size_t separator = lastSeparator(target);
    const std::wstring folder = separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring stem = (separator == std::wstring::npos ? target : target.substr(separator + 1)).substr(0, 200);
    const std::wstring process = std::to_wstring(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + L"." + stem + L"." + process + L"-" + std::to_wstring(attempt) + L".part";
        const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    const std::wstring target = wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return reasonOf(EACCES);

    std::wstring temporary;
    const int fd = openTemporary(target, temporary);
    if (fd < 0) return reasonOf(errno);
    bool ok = writeAll(fd, bytes) && _commit(fd) == 0;
    int reason = errno;
    if (_close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    const std::string failure = ok ? systemReason(GetLastError()) : reasonOf(reason);
    _wunlink(temporary.c_str());
    return failure;
}

bool sameFile(const std::string& first, const std::string& second) {
    wchar_t a[MAX_PATH * 4], b[MAX_PATH * 4];
    if (!_wfullpath(a, wide(first).c_str(), MAX_PATH * 4) || !_wfullpath(b, wide(second).c_str(), MAX_PATH * 4))
        return false;
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

void prepareOutputs() {}

}  // namespace landscape

#endif
