#include "app/Flags.h"

#include <charconv>

namespace tr {
namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, begin + x, w);
    auto b = std::from_chars(begin + x + 1, end, h);
    return a.ec == std::errc{} && a.ptr == begin + x && b.ec == std::errc{} && b.ptr == end && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
}

}  // namespace

const char* usageText() {
    return "usage: tap_race [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE]\n"
           "                [--scene PATH] [--verbose]\n";
}

FlagsResult parseFlags(const std::vector<std::string>& args) {
    Flags f;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            f.headless = true;
        } else if (a == "--verbose") {
            f.verbose = true;
        } else if (a == "--help" || a == "-h") {
            f.help = true;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, f.width, f.height))
                return {std::nullopt, "--size needs WxH, for example 540x960"};
        } else if (a == "--data-dir") {
            if (!value(f.dataDir)) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--seed") {
            auto r = value(v) ? std::from_chars(v.data(), v.data() + v.size(), f.seed) : std::from_chars_result{};
            if (v.empty() || r.ec != std::errc{} || r.ptr != v.data() + v.size())
                return {std::nullopt, "--seed needs a whole number"};
            f.seedGiven = true;
        } else if (a == "--script") {
            if (!value(f.script)) return {std::nullopt, "--script needs a file"};
        } else if (a == "--scene") {
            if (!value(f.scene)) return {std::nullopt, "--scene needs a template path"};
        } else {
            return {std::nullopt, "unknown flag " + a};
        }
    }
    return {f, ""};
}

}  // namespace tr
