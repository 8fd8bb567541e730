/*
 * Turns the argument list into a Flags value in one pass, stopping at the first bad argument with
 * a message instead of settings. A flag that takes a value consumes the next argument, and sizes,
 * seeds and moments must parse to their last character. The rule that ties two flags together is
 * checked after the loop, so their order on the command line does not matter.
 */
#include "app/Flags.h"

#include <charconv>

#include "platform/engine/Time.h"

namespace tr {
namespace {

// Writes w and h even when it then refuses them, so a caller must drop both on false.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, begin + x, w);
    auto b = std::from_chars(begin + x + 1, end, h);
    // The end pointers refuse trailing text such as "540x960px", and the lower bound also refuses
    // negative sides.
    return a.ec == std::errc{} && a.ptr == begin + x && b.ec == std::errc{} && b.ptr == end &&
           w >= kMinScreenSide && h >= kMinScreenSide && w <= kMaxScreenSide && h <= kMaxScreenSide;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 gives day 0.
    return era * 146097 + int64_t(doe) - 719468;
}

}  // namespace

std::optional<int64_t> parseUtcMoment(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SSZ, every field its fixed width.
    static constexpr const char* kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != 20) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if (kShape[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != kShape[i])
            return std::nullopt;
    // The shape check has left only digits here, so stoi cannot throw.
    auto field = [&](size_t at, size_t width) { return std::stoi(text.substr(at, width)); };
    int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    if (year < 1970 || !isCalendarDate(year, month, day)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    // days is 64-bit, which keeps the whole product from overflowing an int. 1970-01-02T00:00:01Z
    // gives 86400000 + 1000.
    return ((days * 24 + hour) * 60 + minute) * 60 * 1000 + int64_t(second) * 1000;
}

const char* usageText() {
    return "usage: tap_race [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE]\n"
           "                [--scene PATH] [--clock YYYY-MM-DDTHH:MM:SSZ] [--verbose]\n";
}

FlagsResult parseFlags(const std::vector<std::string>& args) {
    Flags f;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag right after a flag is a forgotten value, not the value: `--data-dir --script s.txt`
        // must name --data-dir, not complain about s.txt.
        auto value = [&](std::string& out) {
            // Leaves out untouched on failure; on success i moves on, so the loop does not read
            // the value as a flag.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) return false;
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
            auto r =
                value(v) ? std::from_chars(v.data(), v.data() + v.size(), f.seed) : std::from_chars_result{};
            // Without a value v is still empty and is refused here, as are "12abc", "-1" and
            // numbers beyond 64 bits.
            if (v.empty() || r.ec != std::errc{} || r.ptr != v.data() + v.size())
                return {std::nullopt, "--seed needs a whole number"};
            f.seedGiven = true;
        } else if (a == "--script") {
            if (!value(f.script)) return {std::nullopt, "--script needs a file"};
        } else if (a == "--clock") {
            f.clockMillis = value(v) ? parseUtcMoment(v) : std::nullopt;
            if (!f.clockMillis)
                return {std::nullopt, "--clock needs a UTC moment, for example 2026-01-01T10:00:00Z"};
        } else if (a == "--scene") {
            if (!value(f.scene)) return {std::nullopt, "--scene needs a template path"};
        } else {
            return {std::nullopt, "unknown flag " + a};
        }
    }
    // A window runs on the real clock and the player's input; a script would be silently ignored.
    if (!f.script.empty() && !f.headless) return {std::nullopt, "--script needs --headless"};
    return {f, ""};
}

}  // namespace tr
