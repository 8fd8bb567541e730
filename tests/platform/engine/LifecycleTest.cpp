/*
 * Steps an Engine by hand and compares what its components report with literal lists. A Probe adds
 * one line per hook to the fixture's journal, and take() hands those lines over and leaves the
 * journal empty, so a comparison covers just what happened since the previous take(). One step()
 * is one frame: effects expected at once are checked before it, deferred ones after it. Other
 * tests ask the scene directly about handles, lookups, paths and sibling order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tr {
namespace {

// Writes every hook it hears to a shared journal, as "name:hook".
class Probe : public Component {
  public:
    Probe(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void()> onUpdateDo;

  protected:
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onStart() override { log("start"); }
    void onUpdate() override {
        // Logged before the callback runs, so hooks the callback sets off land after "update" in
        // the journal.
        log("update");
        if (onUpdateDo) onUpdateDo();
    }
    void onPause(bool paused) override { log(paused ? "pause" : "resume"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

  private:
    void log(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

class Lifecycle : public ::testing::Test {
  protected:
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    Probe& probe(GameObject& o, const std::string& tag) { return o.addComponent<Probe>(journal, tag); }
    // The probes hold a reference to the journal itself, so its contents are moved out and the
    // same vector stays in use, empty.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInTheirDocumentedOrder) {
    auto& o = engine.scene().create("o");
    probe(o, "p");
    EXPECT_EQ(take(), (Lines{"p:create", "p:enable"}));  // inside the call that adds it
    engine.step();
    EXPECT_EQ(take(), (Lines{"p:start", "p:update"}));
    engine.setAppPaused(true);
    engine.setAppPaused(false);
    // No step lies between the two calls: pause and resume are reported from inside
    // setAppPaused().
    EXPECT_EQ(take(), (Lines{"p:pause", "p:resume"}));
    o.setActive(false);
    engine.step();
    EXPECT_EQ(take(), (Lines{"p:disable"}));  // no update while inactive
    o.setActive(true);
    // Activation reports "enable" at once, while destroy() just leaves a request and writes
    // nothing until the next step.
    o.destroy();
    EXPECT_EQ(take(), (Lines{"p:enable"}));
    engine.step();
    // An object waiting for destruction still gets that frame's update, and is disabled and
    // destroyed afterwards. There is no second "start", since starting happens once and not on
    // each activation.
    EXPECT_EQ(take(), (Lines{"p:update", "p:disable", "p:destroy"}));
}

TEST_F(Lifecycle, DestructionRunsChildrenBeforeParents) {
    auto& parent = engine.scene().create("parent");
    auto& child = engine.scene().create("child", &parent);
    probe(parent, "parent");
    probe(child, "child");
    take();
    // Works inside the call, with no step. The child goes through both of its hooks before the
    // parent gets its first, so the order is not "disable everything, then destroy everything".
    parent.destroyImmediate();
    EXPECT_EQ(take(), (Lines{"child:disable", "child:destroy", "parent:disable", "parent:destroy"}));
}

TEST_F(Lifecycle, InactiveParentDelaysCreationUntilActivated) {
    auto& parent = engine.scene().create("parent");
    parent.setActive(false);
    auto& child = engine.scene().create("child", &parent);
    // The child itself was not switched off; its inactive parent is enough to hold back even
    // "create".
    probe(child, "child");
    EXPECT_TRUE(take().empty());
    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"child:create", "child:enable"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringAFrameStartInTheNextFrameBeforeInput) {
    auto& spawner = engine.scene().create("spawner");
    auto& p = probe(spawner, "spawner");
    take();
    bool spawned = false;
    p.onUpdateDo = [&] {
        // The spawner updates in both frames, so without this flag the second one would create
        // another "late" object and change the expected list.
        if (spawned) return;
        spawned = true;
        probe(engine.scene().create("late"), "late");
    };
    // Writes a marker into the same journal, which places the starts before the input phase and
    // the updates after it. The object made during the first frame's update is created and enabled
    // on the spot, but its start and first update wait for the second frame.
    engine.addPhaseHook(Engine::Phase::Input, [&] { journal.push_back("input"); });
    engine.step();
    EXPECT_EQ(take(), (Lines{"spawner:start", "input", "spawner:update", "late:create", "late:enable"}));
    engine.step();
    EXPECT_EQ(take(), (Lines{"late:start", "input", "spawner:update", "late:update"}));
}

TEST_F(Lifecycle, HandlesReadAbsentOnceDestructionIsRequested) {
    auto& o = engine.scene().create("o");
    auto& p = probe(o, "p");
    Handle<GameObject> ho(&o);
    Handle<Probe> hp(&p);
    // No step runs before the checks below: the request alone already hides the object and its
    // component from handles and from both kinds of scene lookup, though the destroy hooks are
    // still to come.
    o.destroy();
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    EXPECT_EQ(engine.scene().findByName("o"), nullptr);
    EXPECT_EQ(engine.scene().findObjectOfType<Probe>(), nullptr);
    engine.step();
    EXPECT_EQ(ho.get(), nullptr);
}

TEST_F(Lifecycle, ComponentsAddedThisFrameAreFound) {
    auto& o = engine.scene().create("o");
    probe(o, "p");
    // Asked before the first step, so a component can be found although its start hook has not
    // run.
    EXPECT_NE(engine.scene().findObjectOfType<Probe>(), nullptr);
    EXPECT_NE(o.getComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& o = engine.scene().create("o");
    auto& p = probe(o, "p");
    take();
    // Hidden from getComponent() at once, while its disable and destroy hooks wait for the step.
    // The object stays in the scene without it.
    p.destroy();
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    engine.step();
    EXPECT_EQ(take(), (Lines{"p:disable", "p:destroy"}));
    EXPECT_NE(engine.scene().findByName("o"), nullptr);
}

TEST_F(Lifecycle, SceneUnloadKeepsObjectsMarkedToStay) {
    auto& keep = engine.scene().create("keep");
    keep.keepAcrossLoads();
    engine.scene().create("scene");
    engine.scene().unloadScene();
    // The lookups come after a full frame, so the test fixes what is left then, not whether
    // unloading acts at once.
    engine.step();
    EXPECT_NE(engine.scene().findByName("keep"), nullptr);
    EXPECT_EQ(engine.scene().findByName("scene"), nullptr);
}

TEST_F(Lifecycle, RelativePathsAndSiblingOrder) {
    auto& root = engine.scene().create("Root");
    auto& a = engine.scene().create("A", &root);
    auto& b = engine.scene().create("B", &root);
    auto& leaf = engine.scene().create("Leaf", &a);
    // Two steps up lead from Leaf through A to Root, and from there the path goes down to B.
    EXPECT_EQ(leaf.find("../../B"), &b);
    EXPECT_EQ(root.find("A/Leaf"), &leaf);
    EXPECT_EQ(leaf.find("."), &leaf);
    EXPECT_EQ(root.find("A/Missing"), nullptr);
    EXPECT_EQ(engine.scene().findByPath("Root/A/Leaf"), &leaf);
    EXPECT_EQ(leaf.path(), "Root/A/Leaf");
    // The children were A, B and become B, A, so A now has index 1.
    a.setAsLastSibling();
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(a.siblingIndex(), 1);
}

TEST_F(Lifecycle, TypeNamesAreClassNames) {
    auto& o = engine.scene().create("o");
    auto& p = probe(o, "p");
    // The bare class name is expected, without the namespaces Probe is declared in.
    EXPECT_EQ(p.typeName(), "Probe");
    EXPECT_EQ(o.rect().typeName(), "RectTransform");
}

}  // namespace
}  // namespace tr

namespace tr {
namespace {

// Moves its object to the scene's roots when created, as a manager that keeps itself does.
class MovesToRoot : public Component {
  protected:
    // Leaves the parent's child list while the parent's activation is still going through it.
    void onCreate() override { gameObject().setParent(nullptr); }
};

TEST_F(Lifecycle, AnObjectThatMovesItselfWhileWakingSkipsNoSibling) {
    auto& parent = engine.scene().create("parent");
    parent.setActive(false);
    auto& mover = engine.scene().create("mover", &parent);
    mover.addComponent<MovesToRoot>();
    auto& next = engine.scene().create("next", &parent);
    probe(next, "next");
    take();
    // The children are mover at 0 and next at 1. Once mover has left, next slides down to 0, so a
    // walk that simply went on to index 1 would miss it and the journal would stay empty.
    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"next:create", "next:enable"}));
    EXPECT_EQ(mover.parent(), nullptr);
}

}  // namespace
}  // namespace tr
