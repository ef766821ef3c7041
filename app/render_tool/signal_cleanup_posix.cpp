#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>

#include "app/render_tool/signal_cleanup.h"

namespace landscape::signal_cleanup {
namespace {

// Every signal whose default action ends the process and that can be
// caught, but SIGPIPE and SIGXFSZ: the tool ignores those, so that the
// write fails and says why.
constexpr int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                 SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

// A fixed table, since a signal handler may not allocate: an output holds
// at most two entries at a time, and the tool has three outputs.
struct Entry {
    volatile std::sig_atomic_t inUse = 0;
    int folder = -1;
    char name[256] = {};
    dev_t device = 0;
    ino_t file = 0;
};
Entry entries[16];

void removeRemembered() {
    for (Entry& entry : entries) {
        if (!entry.inUse) continue;
        struct stat now {};
        if (::fstatat(entry.folder, entry.name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == entry.device &&
            now.st_ino == entry.file) {
            ::unlinkat(entry.folder, entry.name, 0);
        }
    }
}

void onEndingSignal(int signal) {
    removeRemembered();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

}  // namespace

void install() {
    for (const int signal : endingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            current.sa_handler == onEndingSignal)
            continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        action.sa_flags = SA_RESTART;
        // One removal at a time: no ending signal interrupts another's handler.
        sigemptyset(&action.sa_mask);
        for (const int other : endingSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

int remember(int folder, const std::string& name, dev_t device, ino_t file) {
    if (name.size() >= sizeof entries[0].name) return -1;
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
        Entry& entry = entries[i];
        if (entry.inUse) continue;
        entry.folder = folder;
        std::memcpy(entry.name, name.c_str(), name.size() + 1);
        entry.device = device;
        entry.file = file;
        // Last: a signal sees the entry whole or not at all.
        std::atomic_signal_fence(std::memory_order_release);
        entry.inUse = 1;
        return i;
    }
    return -1;
}

void forget(int& entry) {
    if (entry >= 0 && entry < static_cast<int>(std::size(entries))) entries[entry].inUse = 0;
    entry = -1;
}

}  // namespace landscape::signal_cleanup

#endif
