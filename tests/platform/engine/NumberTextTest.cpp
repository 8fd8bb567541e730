/*
 * Holds the number texts against std::to_chars, first for chosen values and then for many random
 * ones, as both float and double where the value allows. The reading half runs the other way: a
 * table of texts and the number each gives, or nothing where the text must be refused. Random
 * values come from a fixed seed, so a failure repeats.
 */
#include "platform/engine/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tr {
namespace {

template <class T>
std::string standardText(T value) {
    // The shortest form of a double needs far fewer than 64 characters. to_chars writes no
    // terminating zero, so the string is built from the start and end pointers.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : "?";
}

TEST(NumberText, WritesWhatTheStandardLibraryWrites) {
    // Many of these sit where the shortest form changes between plain and exponent notation. With
    // to_chars the shorter one wins and a tie goes to plain: 1e6 becomes "1e+06", but 1.2e6 takes
    // seven characters either way and becomes "1200000".
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.5,
                            0.1,
                            1.0 / 3.0,
                            2.5,
                            100.0,
                            1e6,
                            1.2e6,
                            123456.0,
                            1234567.0,
                            12345678.0,
                            1e-4,
                            1e-5,
                            1.5e10,
                            1e20,
                            3.14159265358979,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            0.3,
                            2.0 / 3.0,
                            60.0,
                            0.016666666666666666,
                            1e15,
                            1e16,
                            1e17,
                            123e-20};
    for (double v : cases) {
        EXPECT_EQ(shortestText(v), standardText(v)) << "double " << v;
        float f = float(v);
        // Leaves out a finite double that turned infinite when narrowed, such as the largest one,
        // but keeps the real infinities.
        if (!std::isinf(f) || std::isinf(v)) {
            EXPECT_EQ(shortestText(f), standardText(f)) << "float " << f;
        }
    }
    // Compared as text, since a NaN is not equal even to itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(shortestText(nan), standardText(nan));
}

TEST(NumberText, AgreesWithTheStandardLibraryOverManyValues) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::uint32_t> bits;
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {  // random bit patterns: every magnitude, subnormals too
        std::uint32_t b = bits(random);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (std::isnan(f)) continue;
        // The count goes up for every mismatch, but just the first four are printed, so a broken
        // routine doesn't flood the output.
        if (shortestText(f) != standardText(f) && ++mismatches < 5) ADD_FAILURE() << standardText(f);
        // Gives hundredths from 0 to 1999.99: b = 123456 becomes 1234.56.
        float g = float(int(b % 200000)) / 100.0f;  // the game's own kind of numbers: scores, seconds, sizes
        if (shortestText(g) != standardText(g) && ++mismatches < 5) ADD_FAILURE() << standardText(g);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ReadsOnlyAWholePlainNumber) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // An empty value means the text is refused as a whole, spaces and trailing letters included.
    // "1e99" is refused because it does not fit a float; parseDouble takes the same text below.
    const Case cases[] = {
        {"12", 12.0f},    {"-3.5", -3.5f}, {"0.25", 0.25f}, {".5", 0.5f}, {"5.", 5.0f},
        {"1e3", 1000.0f}, {"2E-2", 0.02f}, {"150", 150.0f}, {"", {}},     {"-", {}},
        {" 12", {}},      {"12 ", {}},     {"+12", {}},     {"0x10", {}}, {"12px", {}},
        {"1e", {}},       {"e5", {}},      {".", {}},       {"1e99", {}}, {"1..2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(parseFloat("inf").has_value());
    EXPECT_EQ(parseDouble("1e99"), 1e99);
    EXPECT_EQ(parseDouble("-0.125"), -0.125);
}

}  // namespace
}  // namespace tr
