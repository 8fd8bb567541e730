#pragma once
// Settings of the configuration loader, kept out of the code: read from the settings document
// shipped under assets/InHouseSDK/Settings/configuration.json.

#include <string>
#include <string_view>

namespace tr {
class Assets;
}

namespace InHouseSDK {

struct SDataSettings {
    static constexpr const char* kDefaultLegacyConfigHost = "legacy.taprace.example";

    // A downloaded configuration whose ConfigURL contains this text (case-sensitive) came from
    // the retired host: the shipped copy is used instead. Empty turns the test off.
    std::string LegacyConfigHost = kDefaultLegacyConfigHost;

    // "InHouseSDK/Settings/configuration" (.json) in the assets folder.
    static constexpr const char* kResource = "InHouseSDK/Settings/configuration";

    // A missing or broken document, or a member of the wrong type, is logged and leaves the
    // default. Unknown members are ignored.
    static SDataSettings Load(const tr::Assets& assets);
    static SDataSettings Parse(std::string_view json, std::string_view source);
};

}  // namespace InHouseSDK
