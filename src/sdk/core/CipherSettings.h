#pragma once
// The cipher's keys, kept out of the code: read from the settings document shipped under
// assets/InHouseSDK/Settings/cipher.json, or given by the game at run time through AES::Configure.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace InHouseSDK {

struct CipherSettings {
    static constexpr std::size_t kAesKeyLength = 32;     // bytes of AES_KEY
    static constexpr std::size_t kAesIvLength = 32;      // bytes of AES_IV
    static constexpr std::size_t kKeyStringLength = 16;  // bytes of keyString

    // Each is absent when the document lacks it or it has the wrong length.
    std::optional<std::string> AES_KEY;
    std::optional<std::string> AES_IV;
    std::optional<std::string> keyString;

    bool complete() const { return AES_KEY && AES_IV && keyString; }

    // "InHouseSDK/Settings/cipher.json" in the assets folder.
    static std::filesystem::path defaultFile();

    // A missing or unreadable file, text that is not a JSON object, and members that are missing,
    // not texts or of the wrong length are logged as errors (naming the member and its length,
    // never its value) and leave those members absent. Unknown members are ignored.
    static CipherSettings read(const std::filesystem::path& file);
    static CipherSettings parse(std::string_view json, std::string_view source);

    // Why `value` cannot serve as `name`, or nothing when it can.
    static std::optional<std::string> lengthProblem(std::string_view name, std::string_view value,
                                                    std::size_t expected);
};

}  // namespace InHouseSDK
