#include "platform/services/ProcessSpawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tr {

bool spawnDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv.front().empty()) {
        error = "no program to start";
        return false;
    }
    std::vector<std::string> args = argv;  // owned copies: posix_spawn wants mutable strings
    std::vector<char*> raw;
    raw.reserve(args.size() + 1);
    for (std::string& a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
    if (rc != 0) {
        error = "cannot start " + argv.front() + ": " + std::strerror(rc);
        return false;
    }
    // The launcher usually ends at once, a program may run for long; either way someone must wait.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace tr
