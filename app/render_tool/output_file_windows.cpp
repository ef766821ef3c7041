// Output files on Windows: the UTF-8 paths become the system's UTF-16 ones,
// and MoveFileExW replaces the old file (rename refuses an existing one).
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <utility>

#include "app/render_tool/output_file.h"
#include "app/render_tool/output_system.h"

namespace landscape {
namespace {

// The first call measures and the second fills. The size is passed explicitly, so no terminating
// zero is counted, and an empty text gives length 0 and an empty result.
std::wstring wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
    return converted;
}

// The reverse of wide, measured and filled in the same two calls.
std::string utf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(), length, nullptr,
                        nullptr);
    return converted;
}

// For errors the C runtime reports through errno; codes from GetLastError go to systemReason.
std::string reasonOf(int error) { return std::strerror(error); }

// FormatMessageW allocates the buffer itself, which is why it is given the address of the pointer
// and why LocalFree releases it. If it has no words for the code, the number stands in: code 5
// would read "system error 5".
std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = "system error ";
    char number[16];
    reason.append(number, std::to_chars(number, number + sizeof number, static_cast<unsigned long>(error)).ptr);
    if (text) {
        std::wstring words(text);
        LocalFree(text);
        // System messages end in a full stop and a line break, which would split the one-line
        // reason.
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.'))
            words.pop_back();
        if (!words.empty()) reason = utf8(words);
    }
    return reason;
}

// A device (NUL, CON, a pipe) is written in place: nothing can replace it.
bool namesADevice(const std::wstring& path) {
    // Access 0 asks only about the file, without reading or writing, and full sharing keeps this
    // handle from getting in the way of others.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // What cannot be opened, such as a file not made yet, is treated as an ordinary target.
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}

// The colon counts, so that "C:a.png" splits into "C:" and "a.png". Without a separator the result
// is npos, and adding 1 wraps it to 0.
std::size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\:"); }

int openTemporary(const std::wstring& target, std::wstring& name) {
    // The folder, with its separator, is whatever comes before the name.
    const std::size_t nameStart = lastSeparator(target) + 1;  // 0 without a folder
    // Keeping the separator lets the name be joined on directly: "C:a.png" in process 42 first
    // tries "C:.a.png.42-0.part".
    const std::wstring folder = target.substr(0, nameStart);
    const std::wstring stem = target.substr(nameStart, 200);
    const std::wstring process = std::to_wstring(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + L"." + stem + L"." + process + L"-" + std::to_wstring(attempt) + L".part";
        // Binary mode keeps the runtime from turning "\n" into "\r\n". _O_EXCL makes an existing
        // name fail with EEXIST, which leads to the next number.
        const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

namespace output_system {

std::optional<Opened> open(const std::string& path, std::string& reason) {
    if (path == "-") return Opened{_fileno(stdout), "", "", true};
    const std::wstring target = wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Refused here because namesADevice takes a folder for a disk file: the output would be
    // written beside it in full and fail only at the final move.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = reasonOf(EACCES);
        return std::nullopt;
    }
    std::wstring temporary;
    const bool device = namesADevice(target);
    const int fd = device ? _wopen(target.c_str(), _O_WRONLY | _O_BINARY) : openTemporary(target, temporary);
    if (fd < 0) {
        reason = reasonOf(errno);
        return std::nullopt;
    }
    // An empty temporary name marks a device, which commit only closes. Both names are kept in
    // UTF-8 and widened again when used.
    return Opened{fd, device ? std::string() : utf8(temporary), path, false};
}

bool writeAll(const Opened& output, std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        // _write returns an int, so a piece must stay within its range: 3 GiB goes out as three
        // pieces of 1 GiB.
        const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        const int written = _write(output.fd, bytes.data(), chunk);
        if (written <= 0) {
            reason = reasonOf(written == 0 ? EIO : errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The order is flush, close, move: Windows does not move a file while the runtime holds it open. A
// failure leaves the temporary name set, for abandon to delete.
std::optional<std::string> commit(Opened& output) {
    if (output.standardOutput) return std::nullopt;
    if (!output.temporary.empty() && _commit(output.fd) != 0) return reasonOf(errno);
    // Set to -1 before closing, so that abandon does not close the same number twice.
    const int fd = std::exchange(output.fd, -1);
    if (_close(fd) != 0) return reasonOf(errno);
    if (output.temporary.empty()) return std::nullopt;
    // rename refuses an existing target; this replaces it in one step.
    if (!MoveFileExW(wide(output.temporary).c_str(), wide(output.target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemReason(GetLastError());
    // The name no longer exists, so a later abandon has nothing to delete.
    output.temporary.clear();
    return std::nullopt;
}

void abandon(Opened& output) {
    if (output.standardOutput) return;
    // Closing comes first, since a file the runtime still holds open cannot be deleted.
    if (output.fd >= 0) _close(std::exchange(output.fd, -1));
    if (!output.temporary.empty()) _wunlink(wide(output.temporary).c_str());
}

}  // namespace output_system

namespace {

// The volume and the file's number on it, for a file that exists.
struct FileIdentity {
    DWORD volume;
    DWORD indexHigh, indexLow;
    // Compares all three fields: a file number is unique only within its volume.
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
    // The handle is opened through links, so a link and its target have one identity.
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened too.
    const HANDLE file = CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    // Without an identity the path counts as one that does not exist.
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
    const auto a = identityOf(first);
    const auto b = identityOf(second);
    if (a && b) return *a == *b;
    if (a || b) return false;
    // Neither could be identified, so the full paths are compared. _wfullpath resolves "." and
    // ".." without needing the file to exist; a path too long for the buffer counts as different.
    wchar_t fullFirst[MAX_PATH * 4], fullSecond[MAX_PATH * 4];
    if (!_wfullpath(fullFirst, wide(first).c_str(), MAX_PATH * 4) ||
        !_wfullpath(fullSecond, wide(second).c_str(), MAX_PATH * 4))
        return false;
    // TRUE ignores case, so "A.png" and "a.png" are one file.
    return CompareStringOrdinal(fullFirst, -1, fullSecond, -1, TRUE) == CSTR_EQUAL;
}

// SIGPIPE and SIGXFSZ do not exist on Windows, so there are no such signals to ignore.
void prepareOutputs() {}

}  // namespace landscape

#endif
