#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DesktopBackends.h"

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
    return tr::App(*parsed.flags, tr::buildDesktopBackends).run();
}
