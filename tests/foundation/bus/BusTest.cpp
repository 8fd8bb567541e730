/*
 * Checks the order in which the event bus calls handlers, how it tells them apart, and what
 * happens when they change the bus during a broadcast. Probes on scene objects write their names
 * to one journal, and the tests compare that journal with the expected calls. The bus is itself a
 * component, reached through Instance(), so it is used only while the fixture's engine exists.
 * Within a test it keeps its registrations until they are removed or the bus is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/bus/ListenerManager.h"
#include "foundation/bus/SListenerManager.h"
#include "platform/engine/Engine.h"

namespace {

using InHouseSDK::Handler;
using InHouseSDK::Payload;
using InHouseSDK::SListenerManager;
using InHouseSDK::SListenType;
using Calls = std::vector<std::string>;

constexpr SListenType kKind = SListenType::ADS_VIDEO_CLOSED;
constexpr SListenType kOtherKind = SListenType::ANALYTIS_RECORD;

// A subscriber on a scene object. Its handler writes its name to the journal, then runs `during`
// once (the mutation a case makes from inside the broadcast).
class Probe : public tr::Component {
  public:
    Probe(Calls& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    std::function<void(Probe&)> during;
    bool unregisterOnDestroy = false;

    // The name is written first, so a probe whose action throws still shows in the journal. The
    // action is moved into a local before it runs: it happens only once, even if it throws, and it
    // does not live inside the probe it may destroy.
    void OnListen(const Payload&) {
        journal_.push_back(name_);
        if (auto once = std::exchange(during, nullptr)) once(*this);
    }
    // The mark tells the two methods of one probe apart: A's second handler is written as A'.
    void OnOther(const Payload&) { journal_.push_back(name_ + "'"); }
    Handler handler() { return {this, &Probe::OnListen}; }

  protected:
    // handler() builds a new value equal to the registered one, so the probe need not keep the
    // original to unregister.
    void onDestroy() override {
        if (unregisterOnDestroy && SListenerManager::HasInstance())
            SListenerManager::Instance()->Unregister(kKind, handler());
    }

  private:
    Calls& journal_;
    std::string name_;
};

class Bus : public ::testing::Test {
  public:  // the cases reach in
    Probe& probe(const std::string& name) {
        return engine.scene().create(name).addComponent<Probe>(journal, name);
    }
    // A, B, C registered in that order.
    void registerThree() {
        for (const char* name : {"A", "B", "C"})
            probes.push_back(&probe(name));
        for (Probe* p : probes)
            bus().Register(kKind, p->handler());
    }
    // Returns the names called by this one broadcast, in order, and leaves the journal empty.
    Calls publish(SListenType kind = kKind) {
        journal.clear();
        bus().Broadcast(kind);
        return std::exchange(journal, {});
    }
    SListenerManager& bus() { return *SListenerManager::Instance(); }

    Calls journal;  // outlives the engine, whose teardown still writes to it
    tr::Engine engine;
    // The scene owns the probes. A pointer here may outlive its object once a case destroys it.
    std::vector<Probe*> probes;
};

// Each case lists the calls of the broadcast in which the change is made, then those of the next
// one.
TEST_F(Bus, ChangesMadeDuringABroadcastFollowTheWalkByIndex) {
    struct Case {
        const char* what;
        int actor;  // which of A, B, C makes the change
        std::function<void(Bus&, Probe&)> change;
        Calls first, second;
    };
    // Removal shifts the later handlers down while the walk's index moves on. When A at index 0
    // removes itself, the list becomes B, C and the walk goes on at index 1, so C is called and B
    // is skipped. When B at index 1 removes A, C moves to index 1 and is skipped. A handler added
    // at the end is still reached, and a duplicate is not added.
    const Case cases[] = {
        {"A unregisters itself",
         0,
         [](Bus& t, Probe& a) { t.bus().Unregister(kKind, a.handler()); },
         {"A", "C"},
         {"B", "C"}},
        {"B unregisters A, behind it",
         1,
         [](Bus& t, Probe&) { t.bus().Unregister(kKind, t.probes[0]->handler()); },
         {"A", "B"},
         {"B", "C"}},
        {"A unregisters C, ahead of it",
         0,
         [](Bus& t, Probe&) { t.bus().Unregister(kKind, t.probes[2]->handler()); },
         {"A", "B"},
         {"A", "B"}},
        {"A registers D",
         0,
         [](Bus& t, Probe&) { t.bus().Register(kKind, t.probe("D").handler()); },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B registers itself again",
         1,
         [](Bus& t, Probe& b) { t.bus().Register(kKind, b.handler()); },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"A clears the bus", 0, [](Bus& t, Probe&) { t.bus().Clear(); }, {"A", "B", "C"}, {}},
        {"B clears and registers D",
         1,
         [](Bus& t, Probe&) {
             // Clearing does not cut short the running broadcast, which still reaches C. D goes
             // into the new registrations and is first called by the next broadcast.
             t.bus().Clear();
             t.bus().Register(kKind, t.probe("D").handler());
         },
         {"A", "B", "C"},
         {"D"}},
        {"B unregisters everything of C",
         1,
         [](Bus& t, Probe&) { t.bus().UnregisterAll(t.probes[2]->handler()); },
         {"A", "B"},
         {"A", "B"}},
        {"A destroys C's object",
         0,
         [](Bus& t, Probe&) { t.probes[2]->gameObject().destroy(); },
         {"A", "B"},
         {"A", "B"}},
        {"A destroys itself, unregistering as it goes",
         0,
         [](Bus&, Probe& a) {
             // The probe's own onDestroy unregisters it in the middle of the walk, so the result
             // is that of the first case: B is skipped once and called next time.
             a.unregisterOnDestroy = true;
             a.gameObject().destroyImmediate();
         },
         {"A", "C"},
         {"B", "C"}},
    };
    for (const Case& c : cases) {
        // Probes of earlier cases may still be in the scene, so their registrations have to go
        // before the next three are made.
        bus().Clear();
        probes.clear();
        registerThree();
        probes[size_t(c.actor)]->during = [this, &c](Probe& self) { c.change(*this, self); };
        EXPECT_EQ(publish(), c.first) << c.what;
        engine.step();  // frees what the change destroyed
        EXPECT_EQ(publish(), c.second) << c.what;
    }
}

TEST_F(Bus, AThrowingHandlerStopsOnlyThatBroadcast) {
    registerThree();
    probes[1]->during = [](Probe&) { throw std::runtime_error("handler failed"); };
    journal.clear();
    // Broadcasts directly, since an exception would leave publish() before it could return the
    // journal.
    EXPECT_THROW(bus().Broadcast(kKind), std::runtime_error);
    EXPECT_EQ(journal, (Calls{"A", "B"}));
    // B's action was used up before it threw, so this broadcast reaches C again.
    EXPECT_EQ(publish(), (Calls{"A", "B", "C"}));
}

TEST_F(Bus, TheSamePairIsOneHandlerAndOneUnregisterRemovesIt) {
    Probe& a = probe("A");
    // The two handlers are separate values with the same owner and method, and the second
    // registration adds nothing.
    bus().Register(kKind, {&a, &Probe::OnListen});
    bus().Register(kKind, {&a, &Probe::OnListen});
    EXPECT_EQ(publish(), (Calls{"A"}));
    bus().Unregister(kKind, {&a, &Probe::OnListen});
    EXPECT_EQ(publish(), Calls{});
}

TEST_F(Bus, HandlerEquality) {
    Probe& a = probe("A");
    Probe& b = probe("B");
    tr::Component* aAsBase = &a;
    // The unary plus turns each lambda into an ordinary function pointer, giving handlers without
    // an owner.
    auto freeOne = +[](const Payload&) {};
    auto freeTwo = +[](const Payload&) {};
    const struct {
        const char* what;
        Handler left, right;
        bool equal;
    } cases[] = {
        {"same owner, same method", {&a, &Probe::OnListen}, {&a, &Probe::OnListen}, true},
        {"same owner, another method", {&a, &Probe::OnListen}, {&a, &Probe::OnOther}, false},
        {"two owners of one class, same method", {&a, &Probe::OnListen}, {&b, &Probe::OnListen}, false},
        {"same object reached through another type",
         {static_cast<Probe*>(aAsBase), &Probe::OnListen},
         {&a, &Probe::OnListen},
         true},
        {"same free function", freeOne, freeOne, true},
        {"two free functions", freeOne, freeTwo, false},
        {"free function and method", freeOne, {&a, &Probe::OnListen}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST_F(Bus, TwoOwnersOfOneClassAreBothCalled) {
    registerThree();
    EXPECT_EQ(publish(), (Calls{"A", "B", "C"}));
}

TEST_F(Bus, UnknownKindsAndHandlersChangeNothing) {
    Probe& a = probe("A");
    EXPECT_NO_THROW(bus().Broadcast(kOtherKind));
    EXPECT_NO_THROW(bus().Unregister(kOtherKind, a.handler()));
    bus().Register(kKind, a.handler());
    // The owner matches but the method does not, so A's registration stays.
    bus().Unregister(kKind, {&a, &Probe::OnOther});
    bus().Unregister(kOtherKind, a.handler());
    EXPECT_EQ(publish(), (Calls{"A"}));
    EXPECT_EQ(publish(kOtherKind), Calls{});
}

TEST_F(Bus, UnregisterAllRemovesOnePairFromEveryKindAndClearRemovesEverything) {
    Probe& a = probe("A");
    Probe& b = probe("B");
    for (SListenType kind : {kKind, kOtherKind}) {
        bus().Register(kind, a.handler());
        bus().Register(kind, b.handler());
        bus().Register(kind, {&a, &Probe::OnOther});
    }
    // The match is on owner and method together, not on the owner alone. Under each kind the list
    // A, B, A' becomes B, A'.
    bus().UnregisterAll(a.handler());
    EXPECT_EQ(publish(kKind), (Calls{"B", "A'"}));
    EXPECT_EQ(publish(kOtherKind), (Calls{"B", "A'"}));

    bus().Clear();
    EXPECT_EQ(publish(kKind), Calls{});
    EXPECT_EQ(publish(kOtherKind), Calls{});
    bus().Register(kKind, a.handler());
    EXPECT_EQ(publish(kKind), (Calls{"A"}));
}

// Keeps the payload it was handed.
struct Keeper {
    Payload got;
    void Keep(const Payload& p) { got = p; }
};

TEST_F(Bus, PayloadsKeepTheirKind) {
    Keeper keeper;  // a plain object is an owner too
    bus().Register(kOtherKind, {&keeper, &Keeper::Keep});
    // One value for each case: empty, text, boolean and number. The integer is spelled with its
    // exact type to pick that alternative.
    const Payload cases[] = {Payload{}, Payload{"m_level_start"}, Payload{true}, Payload{std::int32_t{-7}}};
    for (const Payload& value : cases) {
        bus().Broadcast(kOtherKind, value);
        EXPECT_EQ(keeper.got.index(), value.index());
        EXPECT_EQ(keeper.got, value);
    }
    // A string literal converts to bool by a standard conversion, which overload resolution ranks
    // above building a std::string, so the text alternative has to be checked.
    EXPECT_TRUE(std::holds_alternative<std::string>(Payload{"text"}));  // not taken for a boolean
}

// The game's bus is a bus of its own, keyed by its own kinds.
TEST_F(Bus, TheGameBusIsSeparate) {
    Probe& a = probe("A");
    auto& game = *tap_race::ListenerManager::Instance();
    // The same type of handler fits both buses. A is registered only here, so the broadcast on the
    // other bus must leave the journal empty.
    game.Register(tap_race::ListenType::TIME_OUT, a.handler());
    bus().Broadcast(SListenType(0));
    EXPECT_TRUE(journal.empty());
    game.Broadcast(tap_race::ListenType::TIME_OUT);
    EXPECT_EQ(journal, (Calls{"A"}));
}

TEST_F(Bus, AfterTheBusIsDestroyedSubscribersSkipUnregistering) {
    Probe& a = probe("A");
    a.unregisterOnDestroy = true;
    bus().Register(kKind, a.handler());
    // The bus goes before its subscriber, the order that teardown may also take.
    bus().gameObject().destroyImmediate();
    EXPECT_FALSE(SListenerManager::HasInstance());
    a.gameObject().destroyImmediate();  // its hook finds no bus and does not make a new one
    // Once destroyed, the bus is not made again and Instance() gives null, so bus() must not be
    // used from here on.
    EXPECT_EQ(SListenerManager::Instance(), nullptr);
    EXPECT_TRUE(engine.scene().findObjectsOfType<SListenerManager>().empty());
}

}  // namespace
