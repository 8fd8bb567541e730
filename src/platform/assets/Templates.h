#pragma once
// JSON templates of object trees, loaded by path ("Prefabs/UI/Popup/PopupChoose") and
// instantiated. Every component type, field, reference and handler is checked while loading; the
// first one that does not resolve fails the whole load, with the template, node and name.
//
// A node: { "name", "active", "rect": {anchorMin, anchorMax, pivot, pos, size, offsetMin, offsetMax,
//           rotation, scale, z, stretch}, "components": [{"type": "Image", field: value, ...}],
//           "children": [...], "template": "path of a template to place here" }
// An event field: { "target": "../..", "handler": "Area.OnClickedItem", "arg": 3 | 1.5 | "text" |
//                   true | { "ref": "." } }, or a list of them.

#include <map>
#include <string>
#include <string_view>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"

namespace tr {

class Scene;

struct TemplateResult {
    GameObject* root = nullptr;
    std::string error;
    explicit operator bool() const { return root != nullptr; }
};

class Templates {
  public:
    Templates(Scene& scene, ComponentRegistry& registry, Assets& assets)
        : scene_(scene), registry_(registry), assets_(assets) {}

    bool exists(std::string_view path) const { return assets_.exists(path, ".json"); }
    // On failure nothing is left in the scene; the error is also logged.
    TemplateResult instantiate(std::string_view path, GameObject* parent = nullptr);
    TemplateResult instantiate(const Json& node, std::string_view label, GameObject* parent = nullptr);
    // The parsed template (cached), or nullptr with the reason.
    const Json* load(std::string_view path, std::string& error);
    void clearCache() { cache_.clear(); }

  private:
    struct Build;
    Scene& scene_;
    ComponentRegistry& registry_;
    Assets& assets_;
    std::map<std::string, Json, std::less<>> cache_;
};

}  // namespace tr
