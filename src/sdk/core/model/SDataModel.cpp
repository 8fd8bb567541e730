/*
 * Turns configuration text into an SDataModel, or refuses it with a reason. FromText parses the
 * text, looks for a known section and only then builds the model, whose Read hands one reader to
 * the plain members and the sections alike.
 */
#include "sdk/core/model/SDataModel.h"

namespace InHouseSDK {
namespace {

// A JSON object without any of these is an answer from something else (an error page in JSON,
// an empty object), not a configuration.
constexpr const char* kSections[] = {"ForceUpdate", "AdsModel",  "Social", "GameCenter",
                                     "PushNoti",    "Developer", "App",    "Suggest"};

}  // namespace

void SDataModel::Read(const SJsonReader& r) {
    r.Int("ID", ID);
    r.Int("IsDownload", IsDownload);
    r.Text("ConfigURL", ConfigURL);
    r.Section("ForceUpdate", ForceUpdate);
    r.Section("AdsModel", AdsModel);
    r.Section("Social", Social);
    r.Section("GameCenter", GameCenter);
    r.Section("PushNoti", PushNoti);
    r.Section("Developer", Developer);
    r.Section("App", App);
    r.Section("Suggest", Suggest);
}

std::unique_ptr<SDataModel> SDataModel::FromText(std::string_view text, const std::string& source,
                                                 std::string& error) {
    std::optional<nlohmann::json> document = SJsonReader::ParseObject(text, error);
    if (!document) return nullptr;
    bool hasSection = false;
    // The section must be an object but may be empty: {"App": {}} is accepted, while {"App": 1}
    // and {"ID": 5} are refused. A section added to Read counts here only once kSections names it
    // too.
    for (const char* name : kSections) {
        auto found = document->find(name);
        if (found != document->end() && found->is_object()) hasSection = true;
    }
    if (!hasSection) {
        error = "it holds no configuration section";
        return nullptr;
    }
    auto model = std::make_unique<SDataModel>();
    model->Read(SJsonReader(*document, source));
    return model;
}

}  // namespace InHouseSDK
