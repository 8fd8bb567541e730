/*
 * Runs the launcher with the program's command line behind it, collects what comes through one
 * pipe until it closes, then waits for the launcher and reads two peaks from the last line. ok is
 * set only after the last check, so each early return leaves it false, with error saying why.
 */
#include "PeakRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace trbench {

PeakRun runWithPeak(const std::vector<std::string>& args) {
    PeakRun run;
    std::vector<std::string> owned = {TR_PEAK_RSS_EXE};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of owned, which must stay unchanged until the spawn is
    // done.
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return run.error = "no pipe", run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, read() never sees the end of the output and the loop
    // below would not finish.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return run.error = "the launcher did not start", run;
    }
    // The program's own output goes to the same pipe: the launcher's line is the last one.
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Without a newline the whole text is the last line; "hi\n9000 3000" gives "9000 3000".
    std::string last =
        text.substr(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
    if (std::sscanf(last.c_str(), "%ld %ld", &run.peakKb, &run.launcherKb) != 2)
        return run.error = "no peak reported", run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run.error = "the program failed", run;
    if (run.launcherKb >= run.peakKb) return run.error = "the launcher's own peak hides the program's", run;
    run.ok = true;
    return run;
}

}  // namespace trbench
