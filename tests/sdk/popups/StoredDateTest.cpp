// The daily reward's stored date form, as the phone build writes and reads it: the local-moment
// form with bit 63, the UTC form with bit 62, plain local ticks read in the device's zone, and
// texts that are no moment at all.

#include "sdk/popups/StoredDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace InHouseSDK {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

constexpr std::int64_t kNewYear2026 = 1767225600000;  // 2026-01-01T00:00:00Z
// Its ticks since 0001-01-01.
constexpr std::int64_t kNewYearTicks = 639028224000000000;

// Sets the device's zone for one scope.
class Zone {
  public:
    explicit Zone(const char* tz) {
        if (const char* was = std::getenv("TZ")) before_ = was;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~Zone() {
        if (before_)
            ::setenv("TZ", before_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::optional<std::string> before_;
};

TEST(StoredDate, WritesTheLocalFormWithUtcTicksAndBit63) {
    const struct {
        std::int64_t unixMillis;
        std::string text;
    } cases[] = {
        {kNewYear2026, std::to_string(kNewYearTicks - 9223372036854775807LL - 1)},
        {kNewYear2026 + 6 * 3600000,
         std::to_string(kNewYearTicks + 216000000000LL - 9223372036854775807LL - 1)},
        {0, std::to_string(StoredDate::kUnixEpochTicks - 9223372036854775807LL - 1)},
        {kNewYear2026 + 1, std::to_string(kNewYearTicks + 10000 - 9223372036854775807LL - 1)},
    };
    for (const auto& c : cases) {
        std::string written = StoredDate::Write(StoredDate::FromUnixMillis(c.unixMillis));
        EXPECT_EQ(written, c.text) << c.unixMillis;
        EXPECT_EQ(written.front(), '-');
        EXPECT_EQ(StoredDate::Read(written), StoredDate::FromUnixMillis(c.unixMillis));
    }
}

TEST(StoredDate, TheSameMomentReadsBackAfterTheZoneChanged) {
    std::string text;
    {
        Zone saigon("Asia/Ho_Chi_Minh");
        text = StoredDate::Write(StoredDate::FromUnixMillis(kNewYear2026));
    }
    for (const char* tz : {"America/New_York", "Europe/Berlin", "UTC", "Pacific/Auckland"}) {
        Zone away(tz);
        EXPECT_EQ(StoredDate::Read(text), StoredDate::FromUnixMillis(kNewYear2026)) << tz;
    }
}

TEST(StoredDate, ReadsTheUtcFormAndPlainLocalTicks) {
    const struct {
        const char* zone;
        std::string text;
        std::int64_t unixMillis;
    } cases[] = {
        // Bit 62: ticks in UTC, whatever the zone.
        {"Asia/Ho_Chi_Minh", std::to_string(kNewYearTicks | (1LL << 62)), kNewYear2026},
        // Neither bit: the wall time of the device's zone, 07:00 in Saigon being midnight UTC.
        {"Asia/Ho_Chi_Minh", std::to_string(kNewYearTicks + 7 * 36000000000LL), kNewYear2026},
        {"UTC", std::to_string(kNewYearTicks), kNewYear2026},
        {"America/New_York", std::to_string(kNewYearTicks - 5 * 36000000000LL), kNewYear2026},
    };
    for (const auto& c : cases) {
        Zone zone(c.zone);
        EXPECT_EQ(StoredDate::Read(c.text), StoredDate::FromUnixMillis(c.unixMillis))
            << c.zone << " " << c.text;
    }
}

TEST(StoredDate, TextsThatAreNoMomentReadAsNone) {
    for (const char* text :
         {"", " ", "abc", "12x", "-", "1.5", " -8584343812854775808", "99999999999999999999",
          // Bit 63 with ticks past the year 9999.
          "-4611686018427387905"}) {
        EXPECT_EQ(StoredDate::Read(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace InHouseSDK
