/*
 * Turns a JSON document into three optional cipher values. The file's bytes go from read to parse,
 * which checks the members independently, so one bad entry leaves the others usable. Failures are
 * logged and come back as absent values instead of exceptions, and complete() tells whether all
 * three arrived.
 */
#include "sdk/core/CipherSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"

namespace InHouseSDK {
namespace {

// Presence, type and length are checked in that order; the type check has to come before get,
// which throws when the JSON value is not a string.
std::optional<std::string> member(const nlohmann::json& document, const char* name, std::size_t expected,
                                  std::string_view source) {
    auto found = document.find(name);
    if (found == document.end()) {
        tr::Log::error("Cipher settings " + std::string(source) + ": " + name + " is missing");
        return std::nullopt;
    }
    if (!found->is_string()) {
        tr::Log::error("Cipher settings " + std::string(source) + ": " + name + " is not a text");
        return std::nullopt;
    }
    std::string value = found->get<std::string>();
    if (auto problem = CipherSettings::lengthProblem(name, value, expected)) {
        tr::Log::error("Cipher settings " + std::string(source) + ": " + *problem);
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::filesystem::path CipherSettings::defaultFile() {
    // An asset that cannot be resolved becomes an empty path, which read reports as unreadable.
    return tr::Assets().resolve("InHouseSDK/Settings/cipher", ".json").value_or(std::filesystem::path());
}

CipherSettings CipherSettings::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        tr::Log::error("Cipher settings: cannot read " + file.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

CipherSettings CipherSettings::parse(std::string_view json, std::string_view source) {
    // The false turns parse exceptions off: malformed text yields a discarded value, which the
    // next check rejects together with arrays and bare scalars.
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        tr::Log::error("Cipher settings " + std::string(source) + ": not a JSON object");
        return {};
    }
    CipherSettings settings;
    settings.AES_KEY = member(document, "AES_KEY", kAesKeyLength, source);
    settings.AES_IV = member(document, "AES_IV", kAesIvLength, source);
    settings.keyString = member(document, "keyString", kKeyStringLength, source);
    return settings;
}

std::optional<std::string> CipherSettings::lengthProblem(std::string_view name, std::string_view value,
                                                         std::size_t expected) {
    // Counts bytes, not characters: a 16-character keyString holding one two-byte UTF-8 letter
    // measures 17 and is refused.
    if (value.size() == expected) return std::nullopt;
    return std::string(name) + " has " + std::to_string(value.size()) + " bytes, it needs " +
           std::to_string(expected);
}

}  // namespace InHouseSDK
