/*
 * Builds object trees from JSON templates and checks what comes out: fields, references between
 * nodes, events bound to named handlers, nested templates with overrides, and the errors of bad
 * input. Each test writes its templates into a temporary assets folder and instantiates them by
 * path through the fixture. Label, Zone and Board are small components that the templates fill and
 * connect, and Board records the calls that reach it. A failed build gives a false result with an
 * error text and leaves no objects in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"

namespace tr {
namespace {

class Label : public Component {
  public:
    std::string text;
    Color color;
    // A default no template here repeats, so the 240 checked later must have come from the JSON.
    float size = 10;
    static void Describe(ComponentInfo<Label>& info) {
        info.field("text", &Label::text).field("color", &Label::color).field("size", &Label::size);
    }
};

// Has one field for each way to refer to something: a plain pointer, a Handle, a list of nodes,
// and events with and without a value of their own.
class Zone : public Component {
  public:
    Label* tmpName = nullptr;
    Handle<Label> tmpCounter;
    std::vector<GameObject*> others;
    std::string seenAtCreate;
    UiEvent<> onDown;
    UiEvent<bool> onChanged;
    static void Describe(ComponentInfo<Zone>& info) {
        info.field("tmpName", &Zone::tmpName)
            .field("tmpCounter", &Zone::tmpCounter)
            .field("others", &Zone::others)
            .event("onDown", &Zone::onDown)
            .event("onChanged", &Zone::onChanged);
    }

  protected:
    // Keeps what the creation hook saw. "unset" would mean that the hook ran before the references
    // were filled in.
    void onCreate() override { seenAtCreate = tmpName ? tmpName->text : "unset"; }
};

// One handler per kind of argument: a component, an int, a float, a text, a bool and none. All
// append to the same list, so the list shows the order of the calls as well as their values.
class Board : public Component {
  public:
    std::vector<std::string> calls;
    void OnClickedItem(Zone* z) { calls.push_back("item:" + z->gameObject().name()); }
    void OnCount(int n) { calls.push_back("count:" + std::to_string(n)); }
    // std::to_string(1.5f) gives "1.500000", so the first three characters are "1.5".
    void OnScale(float f) { calls.push_back("scale:" + std::to_string(f).substr(0, 3)); }
    void OnText(std::string s) { calls.push_back("text:" + s); }
    void OnToggle(bool b) { calls.push_back(b ? "on" : "off"); }
    void OnPlain() { calls.push_back("plain"); }
    static void Describe(ComponentInfo<Board>& info) {
        info.handler("OnClickedItem", &Board::OnClickedItem)
            .handler("OnCount", &Board::OnCount)
            .handler("OnScale", &Board::OnScale)
            .handler("OnText", &Board::OnText)
            .handler("OnToggle", &Board::OnToggle)
            .handler("OnPlain", &Board::OnPlain);
    }
};

class TemplateFixture : public ::testing::Test {
  protected:
    // The types are added before a template is built, under the names that "type" uses in the
    // JSON.
    TemplateFixture() {
        std::filesystem::create_directories(dir / "Prefabs");
        engine.components().add<Label>("Label");
        engine.components().add<Zone>("Zone");
        engine.components().add<Board>("Board");
    }
    void write(const std::string& name, const std::string& json) {
        std::ofstream(dir / "Prefabs" / (name + ".json")) << json;
    }
    // Takes the name without folder or ending: "Board" is read from Prefabs/Board.json, where
    // write puts it.
    TemplateResult make(const std::string& name) { return templates.instantiate("Prefabs/" + name); }

    // The order of these members matters: templates is built from engine and assets, and assets
    // from dir, so each has to be declared after what it uses.
    Engine engine;
    TempDir dir{"tr-templates"};
    Assets assets{dir};
    Templates templates{engine.scene(), engine.components(), assets};
};

// Paths start at the node that holds the component: "Name" is a child, ".." the parent, "." the
// node itself. "../ZoneB" names a node that comes later in the text, so it can only be found once
// the whole tree stands. onDown has a list of bindings and onChanged a single object, as both
// forms are accepted. In OnClickedItem the "ref" to a node arrives as its Zone component, the type
// the handler takes.
constexpr const char* kBoard = R"({
  "name": "Board", "components": [ { "type": "Board" } ],
  "children": [
    { "name": "ZoneA", "rect": { "anchorMin": [0, 0.5], "anchorMax": [1, 1], "rotation": 180 },
      "components": [ { "type": "Zone", "tmpName": "Name", "tmpCounter": "Counter", "others": ["../ZoneB", "."],
                        "onDown": [ { "target": "..", "handler": "Board.OnClickedItem", "arg": { "ref": "." } },
                                    { "target": "..", "handler": "Board.OnCount", "arg": 3 },
                                    { "target": "..", "handler": "Board.OnScale", "arg": 1.5 },
                                    { "target": "..", "handler": "Board.OnText", "arg": "hi" },
                                    { "target": "..", "handler": "Board.OnPlain" } ],
                        "onChanged": { "target": "..", "handler": "Board.OnToggle" } } ],
      "children": [ { "name": "Name", "components": [ { "type": "Label", "text": "A", "color": "#E63946FF" } ] },
                    { "name": "Counter", "components": [ { "type": "Label", "text": "0", "size": 240 } ] } ] },
    { "name": "ZoneB", "active": false }
  ] })";

TEST_F(TemplateFixture, BuildsTheTreeWithFieldsAndReferencesBeforeCreation) {
    write("Board", kBoard);
    auto result = make("Board");
    ASSERT_TRUE(result) << result.error;
    GameObject& zoneA = *result.root->find("ZoneA");
    Zone* zone = zoneA.getComponent<Zone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->seenAtCreate, "A");  // fields are set before the creation hook
    EXPECT_EQ(zone->tmpCounter->size, 240);
    // The colour #E63946FF read in pairs: E6 is 230, 39 is 57, 46 is 70, and FF gives the full
    // alpha of 1.
    EXPECT_EQ(zone->tmpName->color, (Color{230 / 255.f, 57 / 255.f, 70 / 255.f, 1}));
    ASSERT_EQ(zone->others.size(), 2u);
    EXPECT_EQ(zone->others[0]->name(), "ZoneB");
    EXPECT_EQ(zone->others[1], &zoneA);
    EXPECT_EQ(zoneA.rect().rotation(), 180);
    EXPECT_EQ(zoneA.rect().anchorMin(), (Vec2{0, 0.5f}));
    // find also reaches a node that is switched off.
    EXPECT_FALSE(result.root->find("ZoneB")->activeSelf());
}

TEST_F(TemplateFixture, BindsControlEventsToNamedHandlersWithTheirArguments) {
    write("Board", kBoard);
    auto result = make("Board");
    ASSERT_TRUE(result) << result.error;
    Zone* zone = result.root->find("ZoneA")->getComponent<Zone>();
    Board* board = result.root->getComponent<Board>();
    zone->onDown.invoke();
    // This binding has no "arg", so the event's own value is passed on, and true is recorded as
    // "on".
    zone->onChanged.invoke(true);
    // The handlers run in the order in which the template lists them.
    EXPECT_EQ(board->calls,
              (std::vector<std::string>{"item:ZoneA", "count:3", "scale:1.5", "text:hi", "plain", "on"}));
    EXPECT_EQ(zone->onDown.labels().front(), "Board.OnClickedItem");
}

TEST_F(TemplateFixture, APlacedTemplateTakesTheOverridesOfItsPlace) {
    write("Label", R"({ "name": "Label", "components": [ { "type": "Label", "text": "shared" } ] })");
    // The same template is placed twice. The first place gives it a new name and position; the
    // second keeps the name "Label" and only switches it off, so each override stays with its own
    // copy.
    write("Screen", R"({ "name": "Screen", "children": [
        { "template": "Prefabs/Label", "name": "Title", "rect": { "pos": [0, 50] } },
        { "template": "Prefabs/Label", "active": false } ] })");
    auto result = make("Screen");
    ASSERT_TRUE(result) << result.error;
    GameObject* title = result.root->find("Title");
    ASSERT_NE(title, nullptr);
    // The place says nothing about components, so the text is still that of the shared template.
    EXPECT_EQ(title->getComponent<Label>()->text, "shared");
    EXPECT_EQ(title->rect().anchoredPosition(), (Vec2{0, 50}));
    EXPECT_FALSE(result.root->find("Label")->activeSelf());
}

// Up to three texts the error has to contain; null fills the places a case does not need.
struct BadTemplate {
    const char* json;
    const char* mustMention[3];
};

class TemplateErrors : public TemplateFixture, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateErrors, NameTheTemplateTheNodeAndTheNameAndLeaveNothingBehind) {
    write("Bad", GetParam().json);
    // Counted before the build, so a half-built tree left in the scene shows as an extra root.
    int rootsBefore = engine.scene().rootCount();
    auto result = make("Bad");
    EXPECT_FALSE(result);
    for (const char* part : GetParam().mustMention)
        if (part) {
            EXPECT_NE(result.error.find(part), std::string::npos) << result.error << " lacks " << part;
        }
    // Gives the scene a frame to finish any removal before the roots are counted again.
    engine.step();
    EXPECT_EQ(engine.scene().rootCount(), rootsBefore);
}

// Each case breaks one thing: an unknown component, an unknown field, a handler that does not
// exist, a reference to no node, an argument of the wrong type, a nested template without a file,
// JSON that breaks off, a template that places itself, an unknown rect key, and a name that is no
// text. "R/K" is the path from the root to the faulty node. The template that places itself would
// never end, so a limit on the depth stops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        BadTemplate{R"({"name":"R","children":[{"name":"K","components":[{"type":"Nope"}]}]})",
                    {"Prefabs/Bad", "R/K", "Nope"}},
        BadTemplate{R"({"name":"R","components":[{"type":"Label","colour":"#fff"}]})",
                    {"Prefabs/Bad", "'R'", "Label.colour"}},
        BadTemplate{R"({"name":"R","components":[{"type":"Zone","onDown":{"handler":"Board.Missing"}}]})",
                    {"'R'", "Board.Missing", nullptr}},
        BadTemplate{R"({"name":"R","components":[{"type":"Zone","tmpName":"Ghost"}]})",
                    {"'R'", "tmpName", "Ghost"}},
        BadTemplate{
            R"({"name":"R","components":[{"type":"Board"},{"type":"Zone","onDown":{"handler":"Board.OnCount","arg":"x"}}]})",
            {"'R'", "Board.OnCount", nullptr}},
        BadTemplate{R"({"name":"R","children":[{"template":"Prefabs/Missing"}]})",
                    {"Prefabs/Missing", nullptr, nullptr}},
        BadTemplate{R"({"name":"R", "children": [ )", {"Prefabs/Bad", "JSON", nullptr}},
        BadTemplate{R"({"name":"R","children":[{"template":"Prefabs/Bad"}]})",
                    {"nested too deep", nullptr, nullptr}},
        BadTemplate{R"({"name":"R","rect":{"anchor":[0,0]}})", {"'R'", "anchor", nullptr}},
        BadTemplate{R"({"name":"R","children":[{"name":{"not":"text"}}]})",
                    {"Prefabs/Bad", "'name'", nullptr}}));

TEST_F(TemplateFixture, PathsThatLeaveTheAssetsFolderAreRefused) {
    EXPECT_FALSE(templates.instantiate("../etc/passwd"));
    EXPECT_FALSE(templates.instantiate("/etc/passwd"));
}

}  // namespace
}  // namespace tr
