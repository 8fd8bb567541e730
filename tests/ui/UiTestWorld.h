#pragma once
// A headless engine with the UI toolkit, the UI layer's components and the test elements, a UI root
// made from tests/ui/templates/Scenes/UiRoot and its UIManager initialised, loading elements from
// the same folder. Also catches platform log lines, and touches nodes in screen pixels.

#include <filesystem>
#include <string>
#include <vector>

#include "TestElements.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiSystem.h"
#include "ui/UIManager.h"
#include "ui/UiComponents.h"

namespace ui_test {

inline std::filesystem::path templatesDir() {
    // Not __FILE__: with a shared compiler cache it is relative to the build folder.
    return std::filesystem::path(TR_TESTS_SOURCE_DIR) / "ui" / "templates";
}

class LogCatcher {
  public:
    LogCatcher() {
        id_ = tr::Log::addSink([this](tr::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCatcher() { tr::Log::removeSink(id_); }
    bool saw(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

struct UiTestWorld {
    tr::Engine engine{tr::EngineSettings{true, 1, 540, 960}};
    tr::UiSystem ui{engine};
    tr::Assets assets{templatesDir()};
    tr::Templates templates{engine.scene(), engine.components(), assets};
    tr::GameObject* root = nullptr;
    tap_race::UIManager* manager = nullptr;

    UiTestWorld() {
        journal().clear();
        tr::registerPlatformComponents(engine.components());
        tap_race::registerUiComponents(engine.components());
        registerTestElements(engine.components());
        root = templates.instantiate("Scenes/UiRoot").root;
        if (!root) return;
        manager = root->find("UIManager")->getComponent<tap_race::UIManager>();
        manager->useTemplates(&templates);
        manager->Init(false);
    }

    tr::GameObject& node(const std::string& path) const { return *root->find(path); }
    tr::GameObject& container(const std::string& name) const {
        return node("Canvas/UI_WRAPPER/UI_CONTAINER/" + name);
    }
    int backdropClicks() const { return node("Canvas/Backdrop").getComponent<ClickCounter>()->clicks; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step();
    }
    void tap(tr::Vec2 screen) {
        ui.input().tap(screen);
        step(2);
    }
    tr::Vec2 screenCentre() const { return engine.screenSize() * 0.5f; }
};

}  // namespace ui_test
