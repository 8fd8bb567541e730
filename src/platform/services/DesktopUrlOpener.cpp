/*
 * Checks a link's scheme before anything else, then either appends it to the record file or starts
 * the opener program with it; failures are logged and returned as false.
 */
#include "platform/services/DesktopUrlOpener.h"

#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/services/ProcessSpawn.h"

namespace tr {

DesktopUrlOpener::DesktopUrlOpener(Options options) : options_(std::move(options)) {}

bool DesktopUrlOpener::open(const std::string& url) {
    if (UrlOpener::allowedScheme(url).empty()) {
        Log::error("url opener: refused a link with a scheme that is not allowed: " + url);
        return false;
    }
    if (options_.headless) {
        std::error_code ec;
        // An error here is not looked at: without the folder the stream fails to open, which the
        // test below catches.
        std::filesystem::create_directories(options_.recordFile.parent_path(), ec);
        std::ofstream out(options_.recordFile, std::ios::app | std::ios::binary);
        out << url << '\n';
        // Flushed before the test, so that a write error still waiting in the buffer shows.
        out.flush();
        if (!out) {
            Log::error("url opener: cannot record " + url + " in " + options_.recordFile.string());
            return false;
        }
        return true;
    }
    std::vector<std::string> argv = options_.command;
    argv.push_back(url);
    std::string error;
    if (!spawnDetached(argv, error)) {
        Log::error("url opener: " + error);
        return false;
    }
    return true;
}

}  // namespace tr
