#include "terminal/abilities/tmux_pane.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

extern char** environ;

namespace landscape::terminal {
namespace {

// tmux answers in a few milliseconds; a server that hangs must not hold up the start.
constexpr int answerTimeoutMilliseconds = 1000;
constexpr std::size_t longestAnswer = 512;
constexpr int largestPlace = 10'000;  // rows, columns and cell pixels beyond this are nonsense

// The whole text must be the number: "12a" stops short of the end and is refused, as is an empty
// field. from_chars accepts a minus sign, hence the test for negative values.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > largestPlace) {
        return std::nullopt;
    }
    return value;
}

// A pane id as tmux gives it in TMUX_PANE: % and digits.
bool paneId(std::string_view id) {
    if (id.size() < 2 || id.size() > 12 || id.front() != '%') return false;
    for (char c : id.substr(1)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Runs tmux with standard input and error on /dev/null and gives what it
// wrote on standard output, up to longestAnswer bytes.
std::optional<std::string> runTmux(const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) return std::nullopt;
    // Not inherited by tmux beyond its standard output (pipe2 is not on
    // every system this builds for).
    fcntl(output[0], F_SETFD, FD_CLOEXEC);
    // The copy that the spawn action makes on standard output does not inherit this flag, so it
    // alone stays open in tmux.
    fcntl(output[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which must outlive the spawn.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or read would never report the end of the output
    // and the loop would run to its deadline.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::nullopt;
    }
    std::string answer;
    // One fixed deadline for the whole answer: interrupted calls and output that comes in pieces
    // do not start the wait afresh.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerTimeoutMilliseconds);
    bool finished = false;
    while (!finished) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without limit.
        if (left.count() <= 0) break;
        pollfd readable{output[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t n = read(output[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            finished = true;
        } else if (answer.size() < longestAnswer) {
            // Once the limit is reached, further output is still read but dropped, so tmux does
            // not block on a full pipe.
            answer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    close(output[0]);
    // The kill has to come before waitpid, which would otherwise wait for a tmux that hangs.
    if (!finished) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

}  // namespace

std::optional<TmuxPane> parseTmuxPane(std::string_view answer) {
    if (answer.ends_with('\n')) answer.remove_suffix(1);
    for (char c : answer) {
        if (c < 0x20 || c > 0x7e) return std::nullopt;
    }
    constexpr int fieldsBeforeName = 8;
    std::vector<std::string_view> fields;
    for (int i = 0; i < fieldsBeforeName; ++i) {
        const std::size_t bar = answer.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        fields.push_back(answer.substr(0, bar));
        answer.remove_prefix(bar + 1);
    }
    const auto top = number(fields[1]), left = number(fields[2]);
    if ((fields[0] != "0" && fields[0] != "1") || !top || !left || !fields[5].starts_with('/')) return std::nullopt;
    // A pane no client shows has no client fields.
    const bool shown = !fields[3].empty() || !fields[4].empty();
    const std::optional<int> none = 0;
    const auto cellWidth = shown ? number(fields[3]) : none, cellHeight = shown ? number(fields[4]) : none;
    if (!cellWidth || !cellHeight) return std::nullopt;
    TmuxPane pane;
    pane.passthrough = fields[0] == "1";
    pane.place = {*top, *left, {*cellWidth, *cellHeight}};
    pane.terminal = std::string(fields[5]);
    pane.client = std::string(fields[6]);
    pane.outerTerm = std::string(fields[7]);
    pane.outerName = std::string(answer);
    return pane;
}

std::optional<PictureMethod> pixelMethodNamed(std::string_view outerName, std::string_view outerTerm) {
    if (outerName.starts_with("kitty(") || outerName.starts_with("ghostty")) return PictureMethod::Kitty;
    for (std::string_view sixelTerminal : {"foot(", "WezTerm", "mlterm(", "contour"}) {
        if (outerName.starts_with(sixelTerminal)) return PictureMethod::Sixel;
    }
    if (outerName.empty() && outerTerm.starts_with("mlterm")) return PictureMethod::Sixel;
    return std::nullopt;
}

std::optional<TmuxPane> askTmuxPane(const EnvironmentLookup& environment) {
    const char* server = environment("TMUX");
    const char* pane = environment("TMUX_PANE");
    // The null test must precede paneId, whose string_view cannot be made from a null pointer.
    if (!server || !*server || !pane || !paneId(pane)) return std::nullopt;
    const std::optional<std::string> answer = runTmux({"tmux", "display-message", "-p", "-t", pane, tmuxPaneFormat});
    if (!answer) return std::nullopt;
    return parseTmuxPane(*answer);
}

bool paneIsTerminalOf(const TmuxPane& pane, int fd) {
    struct stat paneTerminal {
    }, own{};
    return stat(pane.terminal.c_str(), &paneTerminal) == 0 && fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) &&
           S_ISCHR(paneTerminal.st_mode) && paneTerminal.st_rdev == own.st_rdev;
}

TmuxFacts tmuxFacts(const TmuxPane& pane, bool ours) {
    TmuxFacts facts;
    facts.passthrough = pane.passthrough;
    facts.outerMethod = pixelMethodNamed(pane.outerName, pane.outerTerm);
    facts.clientShown = pane.place.cell.width > 0 && pane.place.cell.height > 0;
    facts.ours = ours;
    return facts;
}

bool repaintTmuxClient(const TmuxPane& pane) {
    if (!pane.client.starts_with('/')) return false;
    return runTmux({"tmux", "refresh-client", "-t", pane.client}).has_value();
}

}  // namespace landscape::terminal
