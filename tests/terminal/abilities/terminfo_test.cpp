#include "terminal/abilities/terminfo.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace landscape::terminal {
namespace {

// A compiled entry: the header, the names, and `booleans` flags with bce
// (index 28) as given.
std::string entry(int magic, int booleans, bool bce) {
    const std::string names = "test|a test terminal";
    std::string bytes;
    const auto put = [&](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8 & 0xFF);
    };
    put(magic);
    put(static_cast<int>(names.size() + 1));
    put(booleans);
    put(0);
    put(0);
    put(0);
    bytes += names;
    bytes += '\0';
    for (int i = 0; i < booleans; ++i) bytes += static_cast<char>(i == 28 && bce ? 1 : 0);
    return bytes;
}

TEST(Terminfo, ReadsTheBceFlagOfACompiledEntry) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<bool> bce;
    };
    const std::vector<Case> cases = {
        {"16-bit numbers, bce", entry(0432, 38, true), true},
        {"32-bit numbers, bce", entry(01036, 38, true), true},
        {"without bce", entry(0432, 38, false), false},
        {"too few flags to have it", entry(0432, 20, true), false},
        // The byte after the last flag belongs to what follows them.
        {"flags that end just before it", entry(0432, 28, false) + '\x01', false},
        {"not an entry", "#!/bin/sh\necho hello\n", std::nullopt},
        {"cut short in the flags", entry(0432, 38, true).substr(0, 40), std::nullopt},
        {"empty", "", std::nullopt},
        {"negative flag count", entry(0432, 0x8001, true), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(backColourEraseInEntry(c.bytes), c.bce) << c.name;
}

TEST(Terminfo, SearchesTheFoldersInOrder) {
    EXPECT_EQ(terminfoFolders("/own", "/home/u", "/a::/b"),
              (std::vector<std::string>{"/own", "/home/u/.terminfo", "/a", "/etc/terminfo", "/lib/terminfo",
                                        "/usr/share/terminfo", "/b", "/etc/terminfo", "/lib/terminfo",
                                        "/usr/share/terminfo"}));
    EXPECT_EQ(terminfoFolders(nullptr, "", nullptr),
              (std::vector<std::string>{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}));
}

TEST(Terminfo, FindsAnEntryByNameAndRefusesNamesThatAreNoPlainName) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("terminfo-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "n");
    std::filesystem::create_directories(folder / "62");
    std::ofstream(folder / "n" / "nobce", std::ios::binary) << entry(0432, 38, false);
    std::ofstream(folder / "62" / "bce-hex", std::ios::binary) << entry(0432, 38, true);
    const std::vector<std::string> folders = {(folder / "missing").string(), folder.string()};
    EXPECT_EQ(terminfoBackColourErase("nobce", folders), false);
    EXPECT_EQ(terminfoBackColourErase("bce-hex", folders), true) << "the hex folder of the first letter";
    EXPECT_EQ(terminfoBackColourErase("unknown", folders), std::nullopt);
    EXPECT_EQ(terminfoBackColourErase("../n/nobce", folders), std::nullopt);
    EXPECT_EQ(terminfoBackColourErase("", folders), std::nullopt);
    std::filesystem::remove_all(folder);
}

// An entry that is a FIFO, a folder or a device is no entry: the search
// goes on to the next folder, and never waits on it (a FIFO with no one
// writing would keep the start waiting for ever).
TEST(Terminfo, AnEntryThatIsNoFileIsPassedOver) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("terminfo-test-" + std::to_string(getpid()));
    const std::filesystem::path planted = folder / "planted", system = folder / "system";
    for (const char* letter : {"f", "d", "n"}) {
        std::filesystem::create_directories(planted / letter);
        std::filesystem::create_directories(system / letter);
    }
    ASSERT_EQ(mkfifo((planted / "f" / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directories(planted / "d" / "dir");
    std::filesystem::create_symlink("/dev/null", planted / "n" / "null");
    for (const char* name : {"f/fifo", "d/dir", "n/null"})
        std::ofstream(system / name, std::ios::binary) << entry(0432, 38, true);
    const std::vector<std::string> folders = {planted.string(), system.string()};
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        bool found = true;
        for (const char* term : {"fifo", "dir", "null"})
            found = found && terminfoBackColourErase(term, folders) == true;
        _exit(found ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::filesystem::remove_all(folder);
}

TEST(Terminfo, TheSystemsEntriesSayWhatTheTerminalsDo) {
    const std::vector<std::string> system = terminfoFolders(nullptr, nullptr, nullptr);
    if (!terminfoBackColourErase("xterm-256color", system)) GTEST_SKIP() << "no terminfo entries installed";
    EXPECT_EQ(terminfoBackColourErase("xterm-256color", system), true);
    EXPECT_EQ(terminfoBackColourErase("screen", system), false);
}

}  // namespace
}  // namespace landscape::terminal
