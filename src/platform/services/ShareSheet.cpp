/*
 * Builds the share overlay out of ordinary UI nodes and carries out its buttons. share() closes
 * any open sheet, stores the request and builds a new tree; the button listeners then call
 * copyText(), saveImage() or cancel(), which all end in close(). The overlay_ handle is the only
 * open/closed state: request_ keeps its old content after closing, so the actions check isOpen()
 * before using it.
 */
#include "platform/services/ShareSheet.h"

#include <functional>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/files/Paths.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tr {
namespace {

constexpr float kPanelHeight = 1100;
constexpr float kButtonHeight = 150;
constexpr float kMargin = 60;

// A node in the parent's width, `height` tall, its top `top` units below the parent's top.
GameObject& row(Scene& scene, const std::string& name, GameObject& parent, float top, float height) {
    GameObject& node = scene.create(name, &parent);
    node.rect().setAnchors({0, 1}, {1, 1});
    node.rect().setPivot({0.5f, 1});
    // The anchors span the parent's width, so the x size is an offset from it: -120 leaves a
    // margin of 60 on both sides of the centred pivot.
    node.rect().setSizeDelta({-2 * kMargin, height});
    // Upwards is positive here, so a distance down from the top edge is negated.
    node.rect().setAnchoredPosition({0, -top});
    return node;
}

Text& label(GameObject& node, const std::string& text, float size, Color color) {
    auto& t = node.addComponent<Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(color);
    t.setRichText(false);  // shared texts come from outside data; show them as they are
    return t;
}

// The first free name for FILE in FOLDER: "a.png", then "a-1.png", "a-2.png", ...
std::optional<std::filesystem::path> freeName(const std::filesystem::path& folder, const std::string& file) {
    std::filesystem::path base(file);
    std::string stem = base.stem().string(), ext = base.extension().string();
    // Tries at most 10000 names, the last being "a-9999.png", then gives up with none.
    for (int i = 0; i < 10000; ++i) {
        std::string name = i ? stem + "-" + std::to_string(i) + ext : stem + ext;
        std::optional<std::filesystem::path> path = safeJoin(folder, name);
        if (!path) return std::nullopt;
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec)) return path;
    }
    return std::nullopt;
}

}  // namespace

ShareSheet::ShareSheet(Engine& engine, Clipboard& clipboard, std::filesystem::path sharedDir)
    : engine_(engine), clipboard_(&clipboard), sharedDir_(std::move(sharedDir)) {}

// The listeners in the tree hold `this`, so the overlay is taken down with the sheet.
ShareSheet::~ShareSheet() {
    close();
}

void ShareSheet::share(ShareRequest request) {
    // Must come before build(), which overwrites overlay_; the old tree would otherwise stay on
    // screen with nothing left to close it.
    close();
    request_ = std::move(request);
    build();
}

void ShareSheet::build() {
    Scene& scene = engine_.scene();
    GameObject& root = scene.create(kRootName);
    root.addComponent<CanvasScaler>();
    root.addComponent<Canvas>().setSortOrder(kSortOrder);
    overlay_ = &root;

    // Dims the game and takes every touch that misses the panel.
    GameObject& dim = scene.create("SHARE_DIM", &root);
    dim.rect().stretchToParent();
    dim.addComponent<Image>().setColor({0, 0, 0, 0.6f});
    dim.addComponent<Button>().onClick().addListener([this] { cancel(); });

    GameObject& panel = scene.create("SHARE_PANEL", &root);
    panel.rect().setAnchors({0, 0}, {1, 0});
    panel.rect().setPivot({0.5f, 0});
    panel.rect().setSizeDelta({0, kPanelHeight});
    panel.addComponent<Image>().setColor({0.96f, 0.96f, 0.97f, 1});

    const Color ink{0.1f, 0.1f, 0.12f, 1};
    // `top` runs down the panel as rows are added: title at 60, text at 170, first button at 470.
    // Each button moves it on by 180, so with three the last one ends at 980 of the panel's 1100
    // units; a fourth would end at 1160 and need a taller panel.
    float top = kMargin;
    label(row(scene, kTitleName, panel, top, 90), request_.title.empty() ? "Share" : request_.title, 52, ink)
        .setBold(true);
    top += 90 + 20;
    Text& body = label(row(scene, kTextName, panel, top, 260), request_.text, 38, ink);
    body.setAutoSize(true);
    body.setMaxSize(38);
    top += 260 + 40;

    auto button = [&](const char* name, const std::string& caption, std::function<void()> action) {
        GameObject& node = row(scene, name, panel, top, kButtonHeight);
        node.addComponent<Image>().setColor({0.2f, 0.45f, 0.85f, 1});
        node.getComponent<Image>()->setCornerRadius(24);
        node.addComponent<Button>().onClick().addListener(std::move(action));
        GameObject& captionNode = scene.create("Label", &node);
        captionNode.rect().stretchToParent();
        label(captionNode, caption, 44, Color::white());
        top += kButtonHeight + 30;
    };
    button(kCopyName, "copy text", [this] { copyText(); });
    // Without files the row is not made at all, and cancel moves up from 830 to 650.
    if (!request_.files.empty()) button(kSaveName, "save image", [this] { saveImage(); });
    button(kCancelName, "cancel", [this] { cancel(); });
}

void ShareSheet::copyText() {
    // Also callable from outside the buttons; without this check a closed sheet would copy the
    // text of its previous request.
    if (!isOpen()) return;
    clipboard_->setText(request_.text);
    close();
}

std::vector<std::filesystem::path> ShareSheet::saveImage() {
    std::vector<std::filesystem::path> saved;
    if (!isOpen()) return saved;
    std::error_code ec;
    std::filesystem::create_directories(sharedDir_, ec);
    for (const std::string& file : request_.files) {
        // The name is chosen just before each write, so two files called "a.png" from different
        // folders end up as "a.png" and "a-1.png".
        std::optional<std::filesystem::path> target =
            freeName(sharedDir_, std::filesystem::path(file).filename().string());
        if (!target) {
            Log::error("share sheet: no name to save " + file + " under " + sharedDir_.string());
            // One bad file does not stop the others, so the result may be shorter than the
            // request's list.
            continue;
        }
        // Through a temporary file and a rename: a failed copy leaves no half picture behind.
        std::optional<std::string> bytes = readFile(file);
        if (!bytes || !writeFileAtomic(*target, *bytes)) {
            Log::error("share sheet: cannot save " + file + " as " + target->string());
            continue;
        }
        saved.push_back(*target);
    }
    close();
    return saved;
}

void ShareSheet::close() {
    // Closing runs inside the button's own click, so the tree goes at the end of the frame; it is
    // hidden at once so a new sheet is the only one visible.
    if (GameObject* root = overlay_.get()) {
        root->setActive(false);
        root->destroy();
    }
    // Makes isOpen() false at once, although the nodes live until the end of the frame; a second
    // close() then finds nothing to do.
    overlay_.reset();
}

}  // namespace tr
