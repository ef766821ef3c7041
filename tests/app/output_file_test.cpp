#include "app/render_tool/output_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "app/render_tool/file_replacement_posix.h"
#endif

namespace landscape {
namespace {

namespace fs = std::filesystem;

struct Written {
    std::string option;
    std::string path;
    std::string bytes;
};

// The outputs written as the batch tool writes them: the lines that tell
// what failed, none when all went well.
std::vector<std::string> writeOutputs(const std::vector<Written>& outputs) {
    std::vector<OutputSet::Request> requests;
    for (const Written& output : outputs) requests.push_back({output.option, output.path});
    OutputSet set(requests);
    std::vector<std::string> lines;
    for (const Written& output : outputs) {
        if (auto failure = set.deliver(output.option, [&](TextBuffer& out) { out << output.bytes; }))
            lines.push_back(*failure);
    }
    for (const std::string& failure : set.finish()) lines.push_back(failure);
    return lines;
}

// One output: nothing, or the reason it failed.
std::optional<std::string> writeWhole(const std::string& path, const std::string& bytes) {
    const auto lines = writeOutputs({{"--out", path, bytes}});
    if (lines.empty()) return std::nullopt;
    const std::string& line = lines.front();
    return line.substr(line.find(": ") + 2);
}

class OutputFileTest : public ::testing::Test {
protected:
    fs::path folder_ =
        fs::path(::testing::TempDir()) / ("output_file_test_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // node's file system for WebAssembly keeps no modes, inode numbers or
        // partial writes as a POSIX system does; the page writes no files.
        GTEST_SKIP() << "not a POSIX file system";
#endif
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::all, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string pathOf(const char* name) const { return (folder_ / name).string(); }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string contentsOf(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Nothing but the named files: no temporary left behind.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
};

TEST_F(OutputFileTest, ReplacesAnOlderLongerFileEntirely) {
    const std::string path = pathOf("picture.png");
    put(path, "an older, longer file that must be replaced entirely");
    EXPECT_EQ(writeWhole(path, "new"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "new");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(OutputFileTest, FailuresTellTheReasonAndLeaveNoFile) {
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {(folder_ / "missing" / "picture.png").string(), std::strerror(ENOENT)},
#ifdef _WIN32
        // Windows opens no folder as a file, has no device that is always
        // full, and allows no '?' in a name.
        {folder_.string(), std::strerror(EACCES)},
        {pathOf("what?.png"), std::strerror(EINVAL)},
#else
        {folder_.string(), std::strerror(EISDIR)},
        {"/dev/full", std::strerror(ENOSPC)},  // a device is written directly
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(writeWhole(c.path, "bytes"), c.reason);
    }
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_EQ(filesInFolder(), 0u);
#ifndef _WIN32
    EXPECT_TRUE(fs::exists("/dev/full"));
    EXPECT_FALSE(fs::is_regular_file("/dev/full"));
#endif
}

// When one output fails, the others' files stay as they were, and a new
// file is not made.
TEST_F(OutputFileTest, OneFailedOutputReplacesNoFile) {
    const std::string heights = pathOf("heights"), mesh = pathOf("mesh.obj");
    put(heights, "the old heights\n");
    const auto lines = writeOutputs({{"--heights", heights, "new heights\n"},
                                     {"--mesh", mesh, "v 0 0 0\n"},
                                     {"--png", (folder_ / "missing" / "x.png").string(), "png"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot write --png to "), std::string::npos) << lines[0];
    EXPECT_EQ(contentsOf(heights), "the old heights\n");
    EXPECT_FALSE(fs::exists(mesh));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(OutputFileTest, ClashesAreOutputsThatReachOnePlace) {
    const std::string existing = pathOf("a.png");
    put(existing, "a");
    struct Case {
        std::string first, second;
        bool clash;
    };
    std::vector<Case> cases = {
        {existing, existing, true},
        {existing, (folder_ / "." / "a.png").string(), true},
        {pathOf("new.obj"), (folder_ / "." / "new.obj").string(), true},
        {existing, pathOf("b.png"), false},
        {pathOf("new.obj"), pathOf("other.obj"), false},
        {"-", "-", true},
#ifndef _WIN32
        {"-", "/dev/stdout", true},
        {"/dev/fd/1", "/proc/self/fd/1", true},
        {"/dev/null", "/dev/null", false},  // any number of outputs
        {"/dev/null", "-", false},
#endif
    };
#ifndef _WIN32
    fs::create_hard_link(existing, pathOf("hard.png"));
    fs::create_symlink(existing, pathOf("link.png"));
    fs::create_symlink("target.obj", pathOf("dangling.obj"));
    cases.push_back({existing, pathOf("hard.png"), true});
    cases.push_back({pathOf("link.png"), existing, true});
    // A dangling link counts as the file it would make, in either order.
    cases.push_back({pathOf("dangling.obj"), pathOf("target.obj"), true});
    cases.push_back({pathOf("target.obj"), pathOf("dangling.obj"), true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " and " + c.second);
        OutputSet set({{"--heights", c.first}, {"--mesh", c.second}});
        EXPECT_EQ(set.clash().has_value(), c.clash) << set.clash().value_or("");
    }
    EXPECT_FALSE(fs::exists(pathOf("new.obj")));
    EXPECT_FALSE(fs::exists(pathOf("target.obj"))) << "a file a clash made is removed";
}

#ifndef _WIN32
// The shell's `>` writes into the file with its other names; so does this.
TEST_F(OutputFileTest, AFileWithOtherHardLinksIsWrittenInPlace) {
    const std::string path = pathOf("heights"), other = pathOf("other-name");
    put(path, "an older, longer file that must be replaced entirely");
    fs::create_hard_link(path, other);
    EXPECT_EQ(writeWhole(path, "new"), std::nullopt);
    EXPECT_EQ(contentsOf(other), "new");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(filesInFolder(), 2u);
}

TEST_F(OutputFileTest, AFailurePartWayLeavesTheOldFileAsItWas) {
    prepareOutputs();  // the size limit's signal ignored: the write fails instead
    // Replaced through a temporary, and written in place after the room is checked.
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "replaced");
        const std::string path = pathOf("heights");
        put(path, "the old heights\n");
        if (hardLinked) fs::create_hard_link(path, pathOf("other-name"));
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto failure = writeWhole(path, std::string(10000, 'x'));
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(failure, std::strerror(EFBIG));
        EXPECT_EQ(contentsOf(path), "the old heights\n");
        EXPECT_EQ(filesInFolder(), hardLinked ? 2u : 1u);
    }
}

TEST_F(OutputFileTest, AnExistingFileKeepsItsModeAndANewOneGetsTheUsualMode) {
    const std::string kept = pathOf("kept.obj");
    put(kept, "old");
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    ASSERT_EQ(writeWhole(kept, "new"), std::nullopt);
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const mode_t mask = umask(022);
    umask(mask);
    const std::string fresh = pathOf("fresh.obj");
    ASSERT_EQ(writeWhole(fresh, "new"), std::nullopt);
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
}

// As `>` follows links: the link stays, the file it leads to gets the
// bytes, and a dangling link gets its file made.
TEST_F(OutputFileTest, ALinkStaysALinkAndTheFileItLeadsToIsWritten) {
    put(pathOf("real.png"), "old");
    fs::create_directories(folder_ / "elsewhere");
    fs::create_symlink("real.png", pathOf("link.png"));
    fs::create_symlink("link.png", pathOf("link-to-link.png"));
    fs::create_symlink("elsewhere/made.png", pathOf("dangling.png"));
    for (const char* link : {"link.png", "link-to-link.png", "dangling.png"}) {
        SCOPED_TRACE(link);
        ASSERT_EQ(writeWhole(pathOf(link), link), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(pathOf(link)));
        EXPECT_EQ(contentsOf(pathOf(link)), link);
    }
    EXPECT_EQ(contentsOf((folder_ / "elsewhere" / "made.png").string()), "dangling.png");
    EXPECT_EQ(filesInFolder(), 5u);
}

// Runs `body` as another user where the test runs as root (whom no mode
// stops), else as is; gives whether it succeeded.
template <typename Body>
bool asAnotherUser(Body body) {
    if (geteuid() != 0) return body();
    const pid_t child = fork();
    if (child == 0) {
        const bool changed = setgid(65534) == 0 && setuid(65534) == 0;
        _exit(changed && body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file `>` could not write is refused; one whose owner a new file could
// not take, or in a folder that takes no new file, is written in place; a
// new file in such a folder is refused with the folder named.
TEST_F(OutputFileTest, WhatTheUserMayNotDoIsDoneAsTheShellWouldOrRefused) {
    fs::permissions(folder_, fs::perms::all);
    fs::create_directories(folder_ / "closed");
    const std::string readOnly = pathOf("read-only"), othersFile = pathOf("others-file");
    const std::string inClosed = (folder_ / "closed" / "open-file").string();
    for (const std::string& path : {readOnly, othersFile, inClosed}) put(path, "old");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(othersFile, fs::perms::all);
    fs::permissions(inClosed, fs::perms::all);
    fs::permissions(folder_ / "closed", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    if (geteuid() != 0) {
        // Without root the file cannot be another user's: its owner is ours.
        ASSERT_EQ(chown(readOnly.c_str(), geteuid(), getegid()), 0);
    } else {
        ASSERT_EQ(chown(readOnly.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((folder_ / "closed").string().c_str(), 0, 0), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(othersFile.c_str(), &before), 0);
    const std::string newInClosed = (folder_ / "closed" / "new-file").string();

    EXPECT_TRUE(asAnotherUser([&] { return writeWhole(readOnly, "new") == "the file is read-only"; }));
    EXPECT_EQ(contentsOf(readOnly), "old");
    EXPECT_TRUE(asAnotherUser([&] { return writeWhole(othersFile, "new") == std::nullopt; }));
    EXPECT_EQ(contentsOf(othersFile), "new");
    struct stat after {};
    ASSERT_EQ(stat(othersFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid) << "the owner stays";
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (geteuid() == 0) {  // a folder closed to another user
        EXPECT_TRUE(asAnotherUser([&] { return writeWhole(inClosed, "new") == std::nullopt; }));
        EXPECT_EQ(contentsOf(inClosed), "new");
        EXPECT_TRUE(asAnotherUser([&] {
            return writeWhole(newInClosed, "new") ==
                   "cannot make a file in the folder " + (folder_ / "closed").string() + ": " + std::strerror(EACCES);
        }));
        EXPECT_FALSE(fs::exists(newInClosed));
    }
}

#ifdef O_TMPFILE
// An unnamed temporary is kept only where its /proc entry can name it: a
// user without /proc (before Linux 6.10) could give it no name at all.
TEST_F(OutputFileTest, AnUnnamedTemporaryIsKeptOnlyWhereItsProcEntryCanNameIt) {
    const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) GTEST_SKIP() << "no unnamed files here: " << std::strerror(errno);
    fs::create_directory(folder_ / "empty");
    EXPECT_TRUE(output_system::unnamedFileCanBeNamed(fd));
    EXPECT_FALSE(output_system::unnamedFileCanBeNamed(fd, (folder_ / "none").string())) << "no /proc";
    EXPECT_FALSE(output_system::unnamedFileCanBeNamed(fd, (folder_ / "empty").string())) << "an empty /proc";
    ::close(fd);
}
#endif
#endif

}  // namespace
}  // namespace landscape
