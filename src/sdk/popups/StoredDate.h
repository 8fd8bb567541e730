#pragma once
// The daily reward's stored date form, so a store written by the phone build reads the same here:
// the decimal text of a signed 64-bit number. A local moment is written with bit 63 set and bits
// 0-61 holding the same moment in UTC, in ticks of 100 ns since 0001-01-01 00:00:00 (so it prints
// negative). A number with bit 63 clear holds its ticks directly: UTC when bit 62 is set, local
// wall time of the device's zone otherwise.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace InHouseSDK {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A moment, always in UTC.
using DateTime = std::chrono::sys_time<Ticks>;

struct StoredDate {
    StoredDate() = delete;

    // Ticks from 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static std::string Write(DateTime moment);
    // None for a text that is not a whole number or a moment outside years 1 to 9999.
    static std::optional<DateTime> Read(std::string_view text);

    static DateTime FromUnixMillis(std::int64_t millis);
};

}  // namespace InHouseSDK
