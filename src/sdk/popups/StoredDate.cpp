/*
 * Converts moments between UTC and the stored tick number whose top two bits tell how to read it.
 * Write always produces the local form, bit 63 set over UTC ticks; Read accepts all the forms and
 * sends only numbers with both bits clear through the device's time zone.
 */
#include "sdk/popups/StoredDate.h"

#include <charconv>
#include <ctime>

namespace InHouseSDK {

namespace {

constexpr std::uint64_t kLocalBit = 1ull << 63;
constexpr std::uint64_t kUtcBit = 1ull << 62;
constexpr std::uint64_t kTickBits = kUtcBit - 1;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

DateTime fromTicks(std::int64_t ticks) {
    return DateTime(Ticks(ticks - StoredDate::kUnixEpochTicks));
}

// Wall time of the device's zone, read as the UTC moment it names there.
std::optional<DateTime> fromLocalTicks(std::int64_t ticks) {
    // Splits into whole seconds and a remainder of 0 to 9,999,999 ticks. Division rounds toward
    // zero, so -1 tick gives second 0 and rest -1, which the correction turns into second -1 and
    // rest 9,999,999.
    std::int64_t sinceEpoch = ticks - StoredDate::kUnixEpochTicks;
    std::int64_t seconds = sinceEpoch / kTicksPerSecond;
    std::int64_t rest = sinceEpoch % kTicksPerSecond;
    if (rest < 0) rest += kTicksPerSecond, --seconds;
    std::time_t wall = std::time_t(seconds);
    std::tm fields{};
    // gmtime_r only splits the wall time into calendar fields; mktime then reads them in the
    // device's zone, and -1 lets it work out whether daylight saving applies.
    if (!gmtime_r(&wall, &fields)) return std::nullopt;
    fields.tm_isdst = -1;
    std::time_t utc = std::mktime(&fields);
    if (utc == std::time_t(-1)) return std::nullopt;
    return DateTime(Ticks(std::int64_t(utc) * kTicksPerSecond + rest));
}

}  // namespace

std::string StoredDate::Write(DateTime moment) {
    // Clamped to years 1 to 9999, which also keeps bits 62 and 63 free for the flags. The Unix
    // epoch is written as "-8602016068854775808".
    std::int64_t ticks = moment.time_since_epoch().count() + kUnixEpochTicks;
    if (ticks < 0) ticks = 0;
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    return std::to_string(std::int64_t(std::uint64_t(ticks) | kLocalBit));
}

std::optional<DateTime> StoredDate::Read(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12x", " 12" and numbers beyond 64 bits are refused.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    std::uint64_t bits = std::uint64_t(value);
    std::int64_t ticks = std::int64_t(bits & kTickBits);
    if (ticks > kMaxTicks) return std::nullopt;
    if (bits & kLocalBit || bits & kUtcBit) return fromTicks(ticks);
    return fromLocalTicks(ticks);
}

DateTime StoredDate::FromUnixMillis(std::int64_t millis) {
    return DateTime(std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(millis)));
}

}  // namespace InHouseSDK
