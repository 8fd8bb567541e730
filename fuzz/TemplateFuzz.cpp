// The template loader on any JSON tree: a checked object tree or an error, and nothing left behind
// after a failed load.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/assets/PlatformComponents.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"

namespace {

tr::Engine& engine() {
    static std::unique_ptr<tr::Engine> made = [] {
        auto e = std::make_unique<tr::Engine>();
        tr::registerPlatformComponents(e->components());
        return e;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json tree = nlohmann::json::parse(data, data + size, nullptr, false);
    if (tree.is_discarded()) return 0;
    tr::Engine& e = engine();
    size_t before = e.scene().roots().size();
    tr::TemplateResult made = e.templates().instantiate(tree, "fuzz");
    if (!made && e.scene().roots().size() != before) __builtin_trap();
    if (made) made.root->destroy();
    e.step();
    return 0;
}
