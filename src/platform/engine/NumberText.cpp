/*
 * Writes numbers as short text that reads back to the same value, and parses text strictly.
 * Writing tries growing precision until the value survives a round trip, then picks the shorter of
 * fixed and scientific notation. Parsing checks the form first and only then calls the C library,
 * which by itself would accept more.
 */
#include "platform/engine/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tr {
namespace {

// Digits without the point and the decimal exponent of the first one, from "%e" output.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// "1.25e+02" gives the digits 125 and the exponent 2; the sign is dropped, as fixedForm prints the
// value itself.
Decimal splitScientific(const std::string& e) {
    Decimal d;
    std::size_t mark = e.find('e');
    for (std::size_t i = 0; i < mark; ++i)
        if (std::isdigit(static_cast<unsigned char>(e[i]))) d.digits += e[i];
    d.exponent = std::atoi(e.c_str() + mark + 1);
    return d;
}

// Fixed notation with as many decimals as the shortest digits need; whole numbers are written with
// every digit of their exact value, as printf's "%f" does.
std::string fixedForm(const Decimal& d, double value) {
    // 1.25e-03 needs 3 - 1 + 3 = 5 decimals, giving "0.00125"; 1.25e+02 needs 3 - 1 - 2 = 0,
    // giving "125".
    int decimals = std::max(0, int(d.digits.size()) - 1 - d.exponent);
    // Room for the largest double's 309 digits, or for the roughly 324 decimals of the smallest.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A float must be read back as a float: "1e-01" read as a double differs from 0.1f, and the search
// would run on to needless digits.
template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::string shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Minus zero equals zero, so the sign bit has to tell them apart.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // The fewest significant digits that read back exactly.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, double(value));
        // max_digits10 digits are enough for any finite value, so the last turn needs no match.
        if (readBack<T>(buffer) == value || digits == std::numeric_limits<T>::max_digits10) break;
    }
    std::string scientific = buffer;
    Decimal d = splitScientific(scientific);
    // A tie goes to fixed: 10000 and "1e+04" both take five characters, so "10000" wins, while
    // 100000 becomes "1e+05".
    std::string fixed = fixedForm(d, double(value));
    // "%e" keeps the point with one digit ("1.e+20" never appears: precision 0 has no point).
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// Refuses what strtod would take: leading spaces, a plus sign and hexadecimal. Digits may stand on
// either side of the point, so ".5" and "5." pass and "." fails.
bool plainNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    if (i >= text.size()) return false;
    std::string_view rest = text.substr(i);
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string word = lower(rest);
    if (word == "inf" || word == "infinity" || word == "nan") return true;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        digits = true;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            digits = true;
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        bool exponent = false;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            exponent = true;
        // An exponent mark needs digits after it: "1e" and "1e+" fail.
        if (!exponent) return false;
    }
    return i == text.size();
}

template <class T>
std::optional<T> parse(std::string_view text) {
    if (!plainNumber(text)) return std::nullopt;
    // The C functions need a terminating zero, which a view does not promise.
    std::string copy(text);
    // They set errno on failure but do not clear it on success.
    errno = 0;
    char* end = nullptr;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // Overflow such as "1e999" is refused, while "inf" passes because it sets no range error. A
    // value too small to hold is kept as the library rounds it.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string shortestText(float value) {
    return shortest(value);
}

std::string shortestText(double value) {
    return shortest(value);
}

std::optional<float> parseFloat(std::string_view text) {
    return parse<float>(text);
}

std::optional<double> parseDouble(std::string_view text) {
    return parse<double>(text);
}

}  // namespace tr
