/*
 * Reads the retired host's name from a shipped JSON document and falls back to the built-in
 * default on trouble. Load fetches the text and names the source; Parse does the checking and
 * needs no asset access, so it can be given any text.
 */
#include "sdk/core/SDataSettings.h"

#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"
#include "sdk/core/model/SJsonReader.h"

namespace InHouseSDK {

SDataSettings SDataSettings::Load(const tr::Assets& assets) {
    std::optional<std::string> text = assets.readText(kResource, ".json");
    if (!text) {
        tr::Log::warning(std::string("configuration settings ") + kResource +
                         ".json is missing; the legacy host stays " + kDefaultLegacyConfigHost);
        return {};
    }
    return Parse(*text, std::string(kResource) + ".json");
}

SDataSettings SDataSettings::Parse(std::string_view json, std::string_view source) {
    // Starts with the default host from the member initializer, so each early return below hands
    // back usable settings.
    SDataSettings settings;
    std::string error;
    std::optional<nlohmann::json> document = SJsonReader::ParseObject(json, error);
    if (!document) {
        tr::Log::warning("configuration settings " + std::string(source) + " cannot be used (" + error +
                         "); the legacy host stays " + settings.LegacyConfigHost);
        return settings;
    }
    auto host = document->find("LegacyConfigHost");
    // An absent member is accepted quietly, while one of the wrong type is logged; both keep the
    // default.
    if (host == document->end()) return settings;
    if (host->is_string())
        settings.LegacyConfigHost = host->get<std::string>();
    else
        tr::Log::warning("configuration settings " + std::string(source) + ": LegacyConfigHost is " +
                         SJsonReader::kindName(*host) + ", not a text; it stays " +
                         settings.LegacyConfigHost);
    return settings;
}

}  // namespace InHouseSDK
