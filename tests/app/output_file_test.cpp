#include "app/render_tool/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace landscape {
namespace {

namespace fs = std::filesystem;

// A whole output in one go, as the batch tool writes each of its outputs.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    OutputFile file(path);
    file.write(bytes);
    return file.finish();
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
    void TearDown() override { fs::remove_all(folder_); }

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
    EXPECT_EQ(writeWholeFile(path, "new"), std::nullopt);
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
        EXPECT_EQ(writeWholeFile(c.path, "bytes"), c.reason);
    }
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_EQ(filesInFolder(), 0u);
#ifndef _WIN32
    EXPECT_TRUE(fs::exists("/dev/full"));
    EXPECT_FALSE(fs::is_regular_file("/dev/full"));
#endif
}

#ifndef _WIN32
TEST_F(OutputFileTest, AFailurePartWayLeavesTheOldFileAsItWas) {
    const std::string path = pathOf("heights");
    put(path, "the old heights\n");
    prepareOutputs();  // the size limit's signal ignored: the write fails instead
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = writeWholeFile(path, std::string(10000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(failure, std::strerror(EFBIG));
    EXPECT_EQ(contentsOf(path), "the old heights\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(OutputFileTest, AnExistingFileKeepsItsModeAndANewOneGetsTheUsualMode) {
    const std::string kept = pathOf("kept.obj");
    put(kept, "old");
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    ASSERT_EQ(writeWholeFile(kept, "new"), std::nullopt);
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const mode_t mask = umask(022);
    umask(mask);
    const std::string fresh = pathOf("fresh.obj");
    ASSERT_EQ(writeWholeFile(fresh, "new"), std::nullopt);
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
}

TEST_F(OutputFileTest, ALinkStaysALinkAndItsFileIsReplaced) {
    const std::string file = pathOf("real.png");
    const std::string link = pathOf("link.png");
    put(file, "old");
    fs::create_symlink(file, link);
    ASSERT_EQ(writeWholeFile(link, "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(file), "new");
}
#endif

TEST_F(OutputFileTest, SameFileComparesWhatThePathsName) {
    const std::string existing = pathOf("a.png");
    put(existing, "a");
    struct Case {
        std::string first, second;
        bool same;
    };
    const Case cases[] = {
        {existing, existing, true},
        {existing, (folder_ / "." / "a.png").string(), true},
        {pathOf("new.obj"), (folder_ / "." / "new.obj").string(), true},
        {existing, pathOf("b.png"), false},
        {pathOf("new.obj"), pathOf("other.obj"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " " << c.second;
#ifndef _WIN32
    const std::string hardLink = pathOf("hard.png");
    fs::create_hard_link(existing, hardLink);
    EXPECT_TRUE(sameFile(existing, hardLink));
#endif
}

}  // namespace
}  // namespace landscape
