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

#include "app/render_tool/output_set.h"
#include "app/render_tool/output_system.h"

namespace landscape {
namespace output_system {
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

// The volume and the file's number on it, and how many names it has.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0, indexLow = 0;
    // Compares all three fields: a file number is unique only within its volume.
    bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
    FileIdentity identity;
    DWORD links = 1;
};

std::optional<FileFacts> factsOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &information)) return std::nullopt;
    return FileFacts{{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow},
                     information.nNumberOfLinks};
}

std::optional<FileFacts> factsOf(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto facts = factsOfHandle(file);
    CloseHandle(file);
    return facts;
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

std::wstring fullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH * 4];
    if (!_wfullpath(full, path.c_str(), MAX_PATH * 4)) return path;
    return full;
}

bool samePathText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::optional<std::string> writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        const int written = _write(fd, bytes.data(), chunk);
        if (written <= 0) return reasonOf(written == 0 ? EIO : errno);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

// The colon counts, so that "C:a.png" splits into "C:" and "a.png". Without a separator the result
// is npos, and adding 1 wraps it to 0.
std::size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\:"); }

// The folder, with its separator, is whatever comes before the name.
std::wstring folderOf(const std::wstring& path) { return path.substr(0, lastSeparator(path) + 1); }

int openTemporary(const std::wstring& target, std::wstring& name) {
    const std::size_t nameStart = lastSeparator(target) + 1;  // 0 without a folder
    const std::wstring stem = target.substr(nameStart, 200);
    const std::wstring process = std::to_wstring(GetCurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderOf(target) + L"." + stem + L"." + process + L"-" + std::to_wstring(attempt) + L".part";
        const int fd = _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    name.clear();
    return -1;
}

// What every output on this system tells about where it goes.
class WindowsOutput : public Opened {
public:
    bool samePlace(const Opened& other) const override {
        const auto& that = static_cast<const WindowsOutput&>(other);
        if (file_ && that.file_ && *file_ == *that.file_) return true;
        return !place_.empty() && !that.place_.empty() && samePathText(place_, that.place_);
    }

protected:
    std::optional<FileIdentity> file_;
    std::wstring place_;  // the full path of a file still to be made
};

class Stream final : public WindowsOutput {
public:
    Stream(int fd, bool owned, bool nullDevice) : fd_(fd), owned_(owned), nullDevice_(nullDevice) {
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
        if (const auto facts = factsOfHandle(handle)) file_ = facts->identity;
        DWORD mode = 0;
        terminal_ = GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
    }
    ~Stream() override {
        if (owned_) _close(fd_);
    }
    Route route() const override { return Route::Stream; }
    bool standardOutput() const override { return fd_ == _fileno(stdout); }
    bool nullDevice() const override { return nullDevice_; }
    bool terminal() const override { return terminal_; }
    std::optional<std::string> write(std::string_view bytes) override { return writeFully(fd_, bytes); }
    std::optional<std::string> complete(std::size_t) override { return std::nullopt; }
    std::optional<std::string> place(std::string_view) override { return std::nullopt; }

private:
    int fd_;
    bool owned_;
    bool nullDevice_;
    bool terminal_ = false;
};

class Replacement final : public WindowsOutput {
public:
    Replacement(std::wstring target, std::wstring temporary, int fd, std::optional<FileIdentity> file)
        : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {
        file_ = file;
        if (!file) place_ = fullPath(target_);
    }
    ~Replacement() override {
        if (fd_ >= 0) _close(fd_);
        if (!temporary_.empty()) _wunlink(temporary_.c_str());
    }
    Route route() const override { return Route::Replacement; }
    bool standardOutput() const override { return false; }
    bool nullDevice() const override { return false; }
    bool terminal() const override { return false; }
    std::optional<std::string> write(std::string_view bytes) override { return writeFully(fd_, bytes); }
    std::optional<std::string> complete(std::size_t) override {
        if (_commit(fd_) != 0) return reasonOf(errno);
        if (_close(std::exchange(fd_, -1)) != 0) return reasonOf(errno);
        return std::nullopt;
    }
    std::optional<std::string> place(std::string_view) override {
        // rename refuses an existing target; this replaces it in one step.
        if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return systemReason(GetLastError());
        temporary_.clear();
        return std::nullopt;
    }

private:
    std::wstring target_, temporary_;
    int fd_;
};

class InPlace final : public WindowsOutput {
public:
    InPlace(int fd, FileIdentity file) : fd_(fd) { file_ = file; }
    ~InPlace() override {
        if (fd_ >= 0) _close(fd_);
    }
    Route route() const override { return Route::InPlace; }
    bool standardOutput() const override { return false; }
    bool nullDevice() const override { return false; }
    bool terminal() const override { return false; }
    std::optional<std::string> write(std::string_view) override { return std::nullopt; }
    std::optional<std::string> complete(std::size_t) override { return std::nullopt; }
    // Written over from the start, then cut to its new length.
    std::optional<std::string> place(std::string_view bytes) override {
        if (_lseeki64(fd_, 0, SEEK_SET) != 0) return reasonOf(errno);
        if (auto failure = writeFully(fd_, bytes)) return failure;
        if (_chsize_s(fd_, static_cast<long long>(bytes.size())) != 0 || _commit(fd_) != 0) return reasonOf(errno);
        if (_close(std::exchange(fd_, -1)) != 0) return reasonOf(errno);
        return std::nullopt;
    }

private:
    int fd_;
};

std::optional<FileIdentity> standardOutputFile() {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    if (GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
    const auto facts = factsOfHandle(handle);
    return facts ? std::optional(facts->identity) : std::nullopt;
}

std::unique_ptr<Opened> inPlace(const std::wstring& target, const FileFacts& facts, std::string& reason) {
    const int fd = _wopen(target.c_str(), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        reason = reasonOf(errno);
        return nullptr;
    }
    return std::make_unique<InPlace>(fd, facts.identity);
}

}  // namespace

std::unique_ptr<Opened> openDescriptor(const std::string& path, std::string&) {
    if (path != "-") return nullptr;
    return std::make_unique<Stream>(_fileno(stdout), false, false);
}

std::unique_ptr<Opened> openPath(const std::string& path, std::string& reason) {
    const std::wstring target = wide(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = reasonOf(EACCES);
        return nullptr;
    }
    if (namesADevice(target)) {
        const int fd = _wopen(target.c_str(), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            reason = reasonOf(errno);
            return nullptr;
        }
        return std::make_unique<Stream>(fd, true, samePathText(fullPath(target), L"\\\\.\\NUL"));
    }
    const std::optional<FileFacts> facts = attributes == INVALID_FILE_ATTRIBUTES ? std::nullopt : factsOf(target);
    if (facts && (attributes & FILE_ATTRIBUTE_READONLY)) {
        reason = "the file is read-only";
        return nullptr;
    }
    if (facts && standardOutputFile() == facts->identity)
        return std::make_unique<Stream>(_fileno(stdout), false, false);
    if (facts && facts->links > 1) return inPlace(target, *facts, reason);
    std::wstring temporary;
    const int fd = openTemporary(target, temporary);
    if (fd >= 0) {
        return std::make_unique<Replacement>(target, temporary, fd,
                                             facts ? std::optional(facts->identity) : std::nullopt);
    }
    const int error = errno;
    if (error == EACCES && facts) return inPlace(target, *facts, reason);
    reason = reasonOf(error);
    if (error == EACCES) {
        std::wstring folder = folderOf(target);
        if (folder.size() > 1 && lastSeparator(folder) == folder.size() - 1 && folder.back() != L':') folder.pop_back();
        reason =
            "cannot make a file in the folder " + (folder.empty() ? std::string(".") : utf8(folder)) + ": " + reason;
    }
    return nullptr;
}

}  // namespace output_system

// SIGPIPE and SIGXFSZ do not exist on Windows, so there are no such signals to ignore.
void prepareOutputs() {}

}  // namespace landscape

#endif
