// Runs a program and prints its own peak resident memory: "PEAK_KB LAUNCHER_KB" on standard output,
// then exits with the program's exit code (or 127 when it could not run). A child's peak counts
// the memory of the process it was started from until its exec, so a benchmark program spawning
// the game directly would read its own peak whenever that is the larger; this launcher stays small
// and reports its own peak too, so a reader can tell the figure is the program's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long ownPeakKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tr_peak_rss PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "tr_peak_rss: cannot fork: %s\n", std::strerror(errno));
        return 127;
    }
    if (pid == 0) {
        execv(argv[1], argv + 1);
        std::fprintf(stderr, "tr_peak_rss: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return 127;
    std::printf("%ld %ld\n", usage.ru_maxrss, ownPeakKb());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
