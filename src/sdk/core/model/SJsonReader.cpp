/*
 * Reads typed members out of a JSON object so that one bad member never spoils the rest. The
 * readers for numbers, texts and lists first empty their output, then ask find for the member; an
 * absent or null one stays empty silently, a wrongly typed one with a warning that names the
 * source and the member's path. ParseObject comes before them and reports through its error text
 * instead of the log.
 */
#include "sdk/core/model/SJsonReader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/engine/Log.h"

namespace InHouseSDK {
namespace {

using Json = nlohmann::json;
constexpr const char* kWhiteSpace = " \t\n\r\f\v";

std::string expectedName(Json::value_t type) {
    switch (type) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        default:
            return "an integer";
    }
}

// Any number passes for an integer, because the JSON library gives a plain 5 its own unsigned type
// and 5.0 a floating one; an exact comparison would refuse both. Int sorts out the fractions.
bool isOfType(const Json& value, Json::value_t type) {
    if (type == Json::value_t::number_integer) return value.is_number();
    return value.type() == type;
}

}  // namespace

SJsonReader::SJsonReader(const Json& object, std::string source, std::string prefix)
    : object_(object), source_(std::move(source)), prefix_(std::move(prefix)) {}

void SJsonReader::Int(const char* key, int& out) const {
    out = 0;
    const Json* member = find(key, Json::value_t::number_integer);
    if (!member) return;
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    double wide = 0;
    // Asked before is_number_integer, which is true for unsigned values as well: a value above the
    // signed 64-bit range would otherwise turn negative. Anything over the int maximum becomes
    // that maximum plus one, so 3000000000 reaches the range check as 2147483648 and is clamped to
    // 2147483647.
    if (member->is_number_unsigned()) {
        std::uint64_t v = member->get<std::uint64_t>();
        wide = v > std::uint64_t(kMax) ? double(kMax) + 1 : double(v);
    } else if (member->is_number_integer()) {
        wide = double(member->get<std::int64_t>());
    } else {
        wide = member->get<double>();
        // 2.0 is read as 2, whereas 2.5 is reported and leaves the 0 set at the top.
        if (!std::isfinite(wide) || wide != std::trunc(wide)) {
            warn(path(key), "is " + member->dump() + ", not a whole number; read as 0");
            return;
        }
    }
    // Checked while still a double, which holds every int exactly; converting an out-of-range
    // double to int is undefined behaviour.
    if (wide < double(kMin) || wide > double(kMax)) {
        out = wide < 0 ? kMin : kMax;
        warn(path(key), "is out of range; clamped to " + std::to_string(out));
        return;
    }
    out = int(wide);
}

void SJsonReader::Text(const char* key, std::string& out) const {
    out.clear();
    if (const Json* member = find(key, Json::value_t::string)) out = member->get<std::string>();
}

void SJsonReader::Texts(const char* key, std::vector<std::string>& out) const {
    out.clear();
    const Json* member = find(key, Json::value_t::array);
    if (!member) return;
    std::size_t count = entriesToRead(key, *member);
    // Skipped entries leave no gap: ["a", 5, "b"] gives a and b, with a warning for entry [1].
    // They still count towards the limit, which applies to the entries looked at, not to those
    // kept.
    for (std::size_t i = 0; i < count; ++i) {
        const Json& entry = (*member)[i];
        if (entry.is_string())
            out.push_back(entry.get<std::string>());
        else
            warn(path(key) + "[" + std::to_string(i) + "]",
                 "is " + kindName(entry) + ", not a text; entry skipped");
    }
}

std::optional<Json> SJsonReader::ParseObject(std::string_view text, std::string& error) {
    if (IsBlank(text)) {
        error = text.empty() ? "it is empty" : "it is blank";
        return std::nullopt;
    }
    try {
        // With exceptions switched off, broken text comes back as a discarded value. The catch
        // below is for what can still be thrown, such as a failed allocation, so the caller gets
        // an error text in that case too.
        Json document = Json::parse(text, nullptr, false);
        if (document.is_discarded()) {
            error = "it is not JSON (broken or cut short)";
            return std::nullopt;
        }
        if (!document.is_object()) {
            error = "it is " + kindName(document) + ", not a JSON object";
            return std::nullopt;
        }
        return document;
    } catch (const std::exception& e) {
        error = std::string("it cannot be read: ") + e.what();
        return std::nullopt;
    }
}

// Empty text counts as blank; ParseObject tells the two apart only for its message.
bool SJsonReader::IsBlank(std::string_view text) {
    return text.find_first_not_of(kWhiteSpace) == std::string_view::npos;
}

std::string SJsonReader::Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::string SJsonReader::kindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// The pointer leads into the object being read, not to a copy, so it must not outlive that object.
// Null means the member is absent or unusable, and callers then keep their emptied output.
const Json* SJsonReader::find(const char* key, Json::value_t type) const {
    if (!object_.is_object()) return nullptr;
    auto found = object_.find(key);
    if (found == object_.end() || found->is_null()) return nullptr;
    if (isOfType(*found, type)) return &*found;
    std::string empty = type == Json::value_t::object   ? "an empty section"
                        : type == Json::value_t::array  ? "an empty list"
                        : type == Json::value_t::string ? "\"\""
                                                        : "0";
    warn(path(key), "is " + kindName(*found) + ", not " + expectedName(type) + "; read as " + empty);
    return nullptr;
}

// A list exactly at the limit is read whole without a warning; a longer one is cut, not refused.
std::size_t SJsonReader::entriesToRead(const char* key, const Json& array) const {
    if (array.size() <= kMaxListEntries) return array.size();
    warn(path(key), "has " + std::to_string(array.size()) + " entries; only the first " +
                        std::to_string(kMaxListEntries) + " are read");
    return kMaxListEntries;
}

// Prefix "App" and key "GameID" give "App.GameID"; without a prefix the key stands alone.
std::string SJsonReader::path(const char* key) const {
    return prefix_.empty() ? std::string(key) : prefix_ + "." + key;
}

void SJsonReader::warn(const std::string& at, const std::string& problem) const {
    tr::Log::warning("configuration " + source_ + ": " + at + " " + problem);
}

}  // namespace InHouseSDK
