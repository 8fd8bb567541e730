/*
 * Exercises a registry that holds one service per type, either owned through set() or lent through
 * borrow(). Destructors write to a Journal, which makes the moment and order of destruction
 * visible as lines that can be compared. The journal is declared before the registry in each test,
 * because services still write to it while the registry goes.
 */
#include "platform/engine/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tr {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

class Greeter {
  public:
    // Lets a NamedGreeter held through its interface be destroyed completely, so that its "gone"
    // line is written.
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};

class NamedGreeter final : public Greeter {
  public:
    NamedGreeter(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    ~NamedGreeter() override { journal_.lines.push_back("gone " + name_); }
    std::string greet() const override { return "hello from " + name_; }

  private:
    Journal& journal_;
    std::string name_;
};

struct Counter {
    Counter(Journal& journal, Services& services) : journal(journal), services(services) {}
    // A later service may still use an earlier one while it goes.
    ~Counter() {
        // Looks the greeter up while the registry is itself being torn down, so get() has to keep
        // working then and must answer null for what has already gone.
        Greeter* g = services.get<Greeter>();
        journal.lines.push_back(std::string("counter gone, greeter ") + (g ? "still there" : "gone"));
    }
    Journal& journal;
    Services& services;
};

TEST(Services, AServiceNeverPutInReadsAsNullAndIsFoundUnderItsInterface) {
    Journal journal;
    Services services;
    EXPECT_EQ(services.get<Greeter>(), nullptr);
    // Ownership goes to the registry; the plain pointer that comes back is good until the service
    // is replaced or removed.
    Greeter* put = services.set<Greeter>(std::make_unique<NamedGreeter>(journal, "a"));
    ASSERT_EQ(services.get<Greeter>(), put);
    EXPECT_EQ(services.get<Greeter>()->greet(), "hello from a");
    EXPECT_EQ(services.get<NamedGreeter>(), nullptr);  // only under the type it was put in as
}

TEST(Services, ReplacingOrRemovingDestroysTheOldOneAtOnce) {
    Journal journal;
    Services services;
    services.set<Greeter>(std::make_unique<NamedGreeter>(journal, "a"));
    services.set<Greeter>(std::make_unique<NamedGreeter>(journal, "b"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gone a"}));
    EXPECT_EQ(services.get<Greeter>()->greet(), "hello from b");
    // Putting in null is how an owned service is taken out.
    services.set<Greeter>(nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gone a", "gone b"}));
    EXPECT_EQ(services.get<Greeter>(), nullptr);
}

TEST(Services, ABorrowedServiceIsNotDestroyedAndOnlyItsOwnerTakesItOut) {
    Journal journal;
    // Both greeters are declared outside the inner block, so they outlive the registry that
    // borrows one of them.
    NamedGreeter mine(journal, "borrowed");
    NamedGreeter other(journal, "other");
    {
        Services services;
        services.borrow<Greeter>(&mine);
        services.release<Greeter>(&other);  // not the one in there: nothing happens
        EXPECT_EQ(services.get<Greeter>(), &mine);
        services.release<Greeter>(&mine);
        EXPECT_EQ(services.get<Greeter>(), nullptr);
        // Lent again so that the registry still holds it when it is destroyed at the end of the
        // block.
        services.borrow<Greeter>(&mine);
    }
    // Checked while both greeters are alive; their own "gone" lines come at the end of the test.
    EXPECT_TRUE(journal.lines.empty());
}

TEST(Services, TheLatestGoesFirstAndEachEngineHasItsOwn) {
    Journal journal;
    {
        Engine engine;
        engine.services().set<Greeter>(std::make_unique<NamedGreeter>(journal, "engine's"));
        // Put in after the greeter, so it must be destroyed before it. In the opposite order its
        // line would say "greeter gone".
        engine.services().set<Counter>(std::make_unique<Counter>(journal, engine.services()));
        Engine later;
        EXPECT_EQ(later.services().get<Greeter>(), nullptr);
    }
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"counter gone, greeter still there", "gone engine's"}));
}

}  // namespace
}  // namespace tr
