// The files the batch tool made and has not yet put in place go when a
// signal ends it, and the process still ends by that signal.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // node has no fork or signals

#include "app/render_tool/signal_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace landscape {
namespace {

namespace fs = std::filesystem;

TEST(SignalCleanup, AnEndingSignalRemovesWhatIsRememberedAndEndsTheProcess) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("signal_cleanup_test_" + std::to_string(getpid()));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::create_directories(folder);
        const pid_t child = fork();
        if (child == 0) {
            signal_cleanup::install();
            const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            struct stat status {};
            // Remembered, then put in place: its name is another file's now.
            std::ofstream(folder / ".placed.part") << "done";
            stat((folder / ".placed.part").c_str(), &status);
            signal_cleanup::remember(dir, ".placed.part", status.st_dev, status.st_ino);
            fs::rename(folder / ".placed.part", folder / "placed");
            std::ofstream(folder / ".placed.part") << "someone else's";
            // Forgotten, and forgotten again once another file took its entry:
            // that file stays remembered.
            int forgotten = signal_cleanup::remember(dir, ".placed.part", status.st_dev, status.st_ino);
            signal_cleanup::forget(forgotten);
            std::ofstream(folder / ".unfinished.part") << "half";
            stat((folder / ".unfinished.part").c_str(), &status);
            signal_cleanup::remember(dir, ".unfinished.part", status.st_dev, status.st_ino);
            signal_cleanup::forget(forgotten);
            raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_FALSE(fs::exists(folder / ".unfinished.part"));
        EXPECT_TRUE(fs::exists(folder / ".placed.part")) << "another file under a remembered name stays";
        EXPECT_TRUE(fs::exists(folder / "placed"));
        fs::remove_all(folder);
    }
}

}  // namespace
}  // namespace landscape

#endif
