/*
 * Turns text into a SuggestGlobalModel in two steps: the JSON is checked first, then Read fills
 * the record through an SJsonReader.
 */
#include "sdk/core/model/SuggestGlobalModel.h"

namespace InHouseSDK {

std::optional<SuggestGlobalModel> SuggestGlobalModel::FromText(std::string_view text,
                                                               const std::string& source,
                                                               std::string& error) {
    std::optional<nlohmann::json> document = SJsonReader::ParseObject(text, error);
    if (!document) return std::nullopt;
    // Checked here because List would read a missing Packages as empty; an empty array passes.
    auto packages = document->find("Packages");
    if (packages == document->end() || !packages->is_array()) {
        error = "it has no Packages list";
        return std::nullopt;
    }
    SuggestGlobalModel model;
    model.Read(SJsonReader(*document, source));
    return model;
}

}  // namespace InHouseSDK
