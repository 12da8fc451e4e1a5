/*
 * Spawns the program with its standard output on a pipe and reads that pipe until the printed
 * address yields the port, so a constructed object has a port to connect to. The child belongs to
 * the object, whose destructor signals it and waits for it to end.
 */
#include "bench/live/served_panel.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace bench_live {
namespace {

constexpr int kStartMilliseconds = 60000;
constexpr const char* kAnnouncement = "serving the panel at http://127.0.0.1:";

}  // namespace

ServedPanel::ServedPanel(const std::string& program, const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe for gaugeview serve");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::vector<std::string> words = {program, "serve"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.insert(words.end(), {"--bind", "127.0.0.1", "--port", "0"});
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must stay unchanged until posix_spawn
    // returns.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end open, a child that died would never show as end of file
    // below.
    close(pipe_ends[1]);
    output_ = pipe_ends[0];
    if (failed != 0) throw std::runtime_error("cannot run " + program);

    std::string said;
    while (true) {
        pollfd waiting{.fd = output_, .events = POLLIN, .revents = 0};
        // The limit holds for each wait, not for the whole start; 0 means it ran out.
        if (poll(&waiting, 1, kStartMilliseconds) <= 0) break;
        char bytes[256];
        const ssize_t got = read(output_, bytes, sizeof bytes);
        if (got <= 0) break;
        said.append(bytes, static_cast<std::size_t>(got));
        const auto at = said.find(kAnnouncement);
        // Output may arrive in pieces: "80" could be the start of "8080/", so the port is taken
        // only once the slash after it is there.
        if (at != std::string::npos &&
            said.find('/', at + std::string(kAnnouncement).size()) != std::string::npos) {
            port_ = static_cast<unsigned short>(
                std::stoul(said.substr(at + std::string(kAnnouncement).size())));
            return;
        }
    }
    // A constructor that throws gets no destructor call, so the child is ended and reaped here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(output_);
    throw std::runtime_error("gaugeview serve did not start: " + said);
}

ServedPanel::~ServedPanel() {
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
    close(output_);
}

}  // namespace bench_live
