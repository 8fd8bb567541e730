#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DesktopBackends.h"

namespace {

// By now every object of ours is gone: preferences written, files closed, threads joined. What
// would still run are the shared libraries' finalisers, which page in code of each library only to
// free what the system takes back anyway: megabytes at the very end of the run, its peak.
// Sanitizer builds end the ordinary way so that their leak check still runs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TR_SANITIZED 1
#endif
#endif

[[noreturn]] void endProcess(int code) {
#ifdef TR_SANITIZED
    std::exit(code);
#else
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = tr::parseFlags(args);
    if (!parsed.flags) {
        std::fprintf(stderr, "tap_race: %s\n%s", parsed.error.c_str(), tr::usageText());
        return 2;
    }
    if (parsed.flags->help) {
        std::printf("%s", tr::usageText());
        return 0;
    }
    int code = tr::App(*parsed.flags, tr::buildDesktopBackends).run();
    endProcess(code);
}
