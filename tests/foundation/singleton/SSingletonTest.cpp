/*
 * Tests component singletons that live on game objects, whether created on demand, found in a
 * scene or placed by a template. Manager writes its creation, initialisation and destruction to a
 * journal under the object's current name, so the tests can tell which object did what and whether
 * it had been renamed. Instance works in the engine that was made last, which is why several tests
 * make an engine of their own while the fixture's still exists. Once an instance has been
 * destroyed, its engine gets no replacement, but another engine can still have one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/bus/ListenerManager.h"
#include "foundation/bus/SListenerManager.h"
#include "foundation/singleton/SSingleton.h"
#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"

// Named namespaces: the managers' object names carry them.
namespace singleton_test {

// Counts its initialisations; the journal sees every creation, initialisation and destruction.
class Manager : public InHouseSDK::SSingleton<Manager> {
  public:
    static inline std::vector<std::string>* journal = nullptr;
    int inits = 0;

  protected:
    void onCreate() override {
        SSingleton::onCreate();
        // The base class destroys a duplicate during its own onCreate. Such an object is not noted
        // as created, so its journal holds only the destroy line.
        if (destroying()) return;
        note("create");
    }
    void onDestroy() override {
        SSingleton::onDestroy();
        note("destroy");
    }
    void OnInited() override {
        ++inits;
        note("init");
    }

  private:
    // The name is read at the time of the call, so a manager that has been renamed appears under
    // its new name.
    void note(const char* what) {
        if (journal) journal->push_back(gameObject().name() + ":" + what);
    }
};

// Asks for its own instance from inside the creation that Instance is running.
class Reentrant : public InHouseSDK::SSingleton<Reentrant> {
  public:
    Reentrant* seenFromCreate = nullptr;

  protected:
    void onCreate() override {
        SSingleton::onCreate();
        // The outer Instance call has not returned yet at this point; the inner one must answer
        // with this object instead of making a second.
        seenFromCreate = Instance();
    }
};

// A plain component next to the managers in a template, to see that it still wakes up.
class Sibling : public tr::Component {
  public:
    bool created = false;

  protected:
    void onCreate() override { created = true; }
};

class SSingletonTest : public ::testing::Test {
  protected:
    SSingletonTest() {
        Manager::journal = &journal;
        engine.components().add<Manager>("Manager");
        engine.components().add<Sibling>("Sibling");
    }
    // The pointer is static and must not survive the vector it refers to; note writes nothing
    // while it is null.
    ~SSingletonTest() override { Manager::journal = nullptr; }

    // A scene with designer-placed managers under one root, each followed by a Sibling node.
    tr::GameObject& placeManagers(int count, bool alreadyCreated) {
        tr::Json children = tr::Json::array();
        for (int i = 0; i < count; ++i) {
            // For a count of 2 the order is Placed0, After0, Placed1, After1, so a Sibling follows
            // each manager that moves or removes itself while the template wakes up.
            children.push_back({{"name", "Placed" + std::to_string(i)},
                                {"components", {{{"type", "Manager"}, {"AlreadyCreated", alreadyCreated}}}}});
            children.push_back(
                {{"name", "After" + std::to_string(i)}, {"components", {{{"type", "Sibling"}}}}});
        }
        tr::Json scene = {{"name", "Scene"}, {"children", children}};
        tr::TemplateResult made = engine.templates().instantiate(scene, "test scene");
        EXPECT_TRUE(made.root) << made.error;
        return *made.root;
    }
    size_t liveManagers() { return engine.scene().findObjectsOfType<Manager>().size(); }

    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes to it
    tr::Engine engine;
};

using Lines = std::vector<std::string>;
using ::testing::UnorderedElementsAre;

// Here HasInstance itself creates the object, unlike in SSingletonBasic. The manager sits at the
// root and is still the same object after the scene is unloaded and a frame has passed.
TEST_F(SSingletonTest, HasInstanceMakesOneNamedAfterItsTypeAndKeepsItAcrossLoads) {
    ASSERT_TRUE(Manager::HasInstance());
    Manager* made = Manager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "singleton_test.Manager");
    EXPECT_EQ(made->gameObject().parent(), nullptr);
    EXPECT_FALSE(made->IsInited());  // made by Instance: no initialisation at creation
    EXPECT_EQ(journal, (Lines{"singleton_test.Manager:create"}));

    engine.scene().unloadScene();
    engine.step();
    EXPECT_EQ(Manager::Instance(), made);
    EXPECT_EQ(liveManagers(), 1u);
}

TEST_F(SSingletonTest, BusObjectsAreNamedWithTheFrameworkNamespaceOnly) {
    EXPECT_EQ(InHouseSDK::SListenerManager::Instance()->gameObject().name(), "InHouseSDK.SListenerManager");
    EXPECT_EQ(tap_race::ListenerManager::Instance()->gameObject().name(), "ListenerManager");
}

// Init skips OnInited once the flag is set, unless forced; a forced run does not make the next
// plain one run again.
TEST_F(SSingletonTest, InitRunsOnInitedOnceUnlessForced) {
    Manager* m = Manager::Instance();
    const struct {
        bool force;
        int inits;
    } steps[] = {{false, 1}, {false, 1}, {true, 2}, {false, 2}};
    for (auto step : steps) {
        m->Init(step.force);
        EXPECT_TRUE(m->IsInited());
        EXPECT_EQ(m->inits, step.inits) << "force " << step.force;
    }
}

// With AlreadyCreated set, the first manager takes the singleton role as the template creates it:
// it leaves the template's root, gets the type's name and is initialised. The second finds the
// role taken and is gone before any frame is stepped.
TEST_F(SSingletonTest, DesignerPlacedDuplicateRemovesItselfAndTheFirstStays) {
    tr::GameObject& scene = placeManagers(2, true);
    // The first moved to the root, renamed and initialised; the second left at once.
    EXPECT_THAT(journal, UnorderedElementsAre("singleton_test.Manager:init", "singleton_test.Manager:create",
                                              "Placed1:destroy"));
    ASSERT_EQ(liveManagers(), 1u);
    Manager* first = engine.scene().findObjectOfType<Manager>();
    EXPECT_EQ(first->gameObject().parent(), nullptr);
    EXPECT_TRUE(first->gameObject().keptAcrossLoads());
    EXPECT_FALSE(scene.keptAcrossLoads());
    EXPECT_EQ(engine.scene().findByName("Placed1"), nullptr);
    EXPECT_EQ(Manager::Instance(), first);  // the quitting flag the duplicate set is clear again
    EXPECT_EQ(first->inits, 1);

    // Moving and removing objects while the template wakes up leaves no sibling asleep.
    for (Sibling* s : engine.scene().findObjectsOfType<Sibling>())
        EXPECT_TRUE(s->created);
    EXPECT_EQ(engine.scene().findObjectsOfType<Sibling>().size(), 2u);
}

// A single manager found in the scene is adopted under its own name and announced with one log
// line. With two, the first is returned, nothing is logged and both stay.
TEST_F(SSingletonTest, InstanceUsesManagersAlreadyInTheScene) {
    const struct {
        int placed;
        bool reported;
    } cases[] = {{1, true}, {2, false}};
    for (auto c : cases) {
        tr::Engine fresh;  // a scene of its own per case
        fresh.components().add<Manager>("Manager");
        fresh.components().add<Sibling>("Sibling");
        std::vector<std::string> lines;
        int id =
            InHouseSDK::SLogger::OnLog().Subscribe([&](InHouseSDK::Channel, InHouseSDK::Priority,
                                                       const std::string& text) { lines.push_back(text); });
        for (int i = 0; i < c.placed; ++i)
            fresh.scene().create("Placed" + std::to_string(i)).addComponent<Manager>();
        Manager* found = Manager::Instance();
        InHouseSDK::SLogger::OnLog().Unsubscribe(id);

        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->gameObject().name(), "Placed0") << c.placed;
        EXPECT_EQ(fresh.scene().findObjectsOfType<Manager>().size(), size_t(c.placed));
        Lines expected;
        if (c.reported)
            expected.push_back(
                "<b><color=green>[InHouseSDK] </color></b> <color=black>[Singleton] Using instance "
                "already created: Placed0</color>");
        EXPECT_EQ(lines, expected) << c.placed;
    }
}

// Both ways of destroying lead to the same answer, in the same frame and in the next: no instance,
// and no new one made by asking. That matters because HasInstance creates one in an engine that
// has not had any.
TEST_F(SSingletonTest, AfterItsInstanceIsDestroyedInstanceAnswersNone) {
    const struct {
        const char* how;
        bool immediate;
    } cases[] = {{"at the end of the frame", false}, {"at once", true}};
    for (auto c : cases) {
        tr::Engine fresh;
        Manager* m = Manager::Instance();
        ASSERT_NE(m, nullptr);
        if (c.immediate)
            m->gameObject().destroyImmediate();
        else
            m->gameObject().destroy();
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(Manager::Instance(), nullptr) << c.how << ", frame " << frame;
            EXPECT_FALSE(Manager::HasInstance()) << c.how << ", frame " << frame;
            EXPECT_FALSE(Manager::HasInstance()) << c.how << ", frame " << frame;
            fresh.step();
        }
        EXPECT_TRUE(fresh.scene().findObjectsOfType<Manager>().empty()) << c.how;
    }
}

TEST_F(SSingletonTest, AManagerDestroyedWithItsEngineDoesNotBlockTheNextEngine) {
    // Reusing the storage means that a record kept by engine address alone would take the second
    // engine for the first, whose manager is destroyed.
    std::optional<tr::Engine> other;  // the same address every time
    Manager* previous = nullptr;
    for (int run = 0; run < 2; ++run) {
        other.emplace();
        Manager* m = Manager::Instance();
        ASSERT_NE(m, nullptr) << "run " << run;
        EXPECT_NE(m, previous);
        EXPECT_EQ(&m->engine(), &*other);
        previous = m;
        other.reset();
    }
    // Back on the fixture's engine, whose scene never had one.
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->engine(), &engine);
}

TEST_F(SSingletonTest, TheCreationHookOfANewInstanceMayAskForItAgain) {
    Reentrant* r = Reentrant::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->seenFromCreate, r);
    EXPECT_EQ(engine.scene().findObjectsOfType<Reentrant>().size(), 1u);
}

}  // namespace singleton_test
