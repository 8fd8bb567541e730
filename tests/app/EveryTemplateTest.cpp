// Every prefab and scene the program ships, made through the real loader and every layer's
// registry on a headless engine: a template that names a missing type, field, handler or node
// fails here with its path instead of in front of a player.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "platform/DesktopEngine.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

// Templates live in the Prefabs and Scenes folders; the other JSON files are settings.
std::vector<std::string> shippedTemplates() {
    fs::path root = Assets::defaultRoot();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path relative = fs::relative(entry.path(), root);
        bool isTemplate = false;
        for (const fs::path& part : relative.parent_path())
            isTemplate = isTemplate || part == "Prefabs" || part == "Scenes";
        if (isTemplate) paths.push_back(relative.replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(EveryTemplate, TheShippedListHoldsTheScenesAndTheFrameworksPrefabs) {
    std::vector<std::string> paths = shippedTemplates();
    for (const char* known : {"Scenes/Main", "Scenes/Sandbox", "Prefabs/UI/Popup/PopupOver",
                              "InHouseSDK/Prefabs/pRate-en", "Prefabs/btnCheat"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), known), paths.end()) << known;
}

TEST(EveryTemplate, InstantiatesOnAHeadlessEngineWithEveryLayerRegistered) {
    for (const std::string& path : shippedTemplates()) {
        SCOPED_TRACE(path);
        DesktopEngine engine(EngineSettings{true, 1, 540, 960});
        UiSystem ui(engine);
        registerAppComponents(engine.components());
        TemplateResult made = engine.templates().instantiate(path);
        EXPECT_TRUE(made) << path << ": " << made.error;
        for (int frame = 0; frame < 3; ++frame)
            engine.step(Engine::kFixedStep);
    }
}

}  // namespace
}  // namespace tr
