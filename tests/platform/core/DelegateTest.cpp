/*
 * Checks when two delegates count as the same target, how each kind of target is called, and what
 * happens when the target is empty or its owner is dead. Plain structs and free functions give
 * targets without an owner. Counter, an engine component, gives targets with one, and the tests
 * that touch engine objects create an EngineHarness first. Equality matters beyond this file
 * because a delegate built afresh must match one built earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Shared by the tests in this file, so a test that reads it resets it to zero first.
int g_freeCalls = 0;
void FreeA() {
    ++g_freeCalls;
}
void FreeB() {}

struct Plain {
    int value = 0;
    void Add() { ++value; }
    void Other() {}
    int Get() const { return value; }
};

struct Base {
    virtual ~Base() = default;
    virtual std::string Name() { return "base"; }
};
struct Derived : Base {
    std::string Name() override { return "derived"; }
};

class Counter : public Component {
    KELMO_OBJECT(Counter, Component, "Tests.DelegateCounter")
public:
    int calls = 0;
    void Hit() { ++calls; }
    void Miss() {}
    int Twice(int x) const { return 2 * x; }
};

TEST(Delegate, EqualityFollowsTheTargetsIdentity) {
    Plain p1, p2;
    auto k = [] {};
    struct Case {
        const char* what;
        Delegate<void()> a, b;
        bool equal;
    };
    // Keyed delegates compare by their key, so two different lambdas under key 7 are equal, while
    // the same lambda under 7 and 8 is not. The kind of target counts too: &FreeA set directly
    // differs from &FreeA wrapped under key 0.
    const std::vector<Case> cases = {
        {"empty", {}, {}, true},
        {"same free function", &FreeA, &FreeA, true},
        {"other free function", &FreeA, &FreeB, false},
        {"same object and method", Bind(p1, &Plain::Add), Bind(p1, &Plain::Add), true},
        {"same object, other method", Bind(p1, &Plain::Add), Bind(p1, &Plain::Other), false},
        {"other object, same method", Bind(p1, &Plain::Add), Bind(p2, &Plain::Add), false},
        {"same key", Delegate<void()>::Keyed(7, k), Delegate<void()>::Keyed(7, [] { FreeA(); }), true},
        {"other key", Delegate<void()>::Keyed(7, k), Delegate<void()>::Keyed(8, k), false},
        {"free against keyed", &FreeA, Delegate<void()>::Keyed(0, &FreeA), false},
        {"empty against set", {}, &FreeA, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST(Delegate, CallsFreeMemberConstAndVirtualTargets) {
    g_freeCalls = 0;
    Delegate<void()> free = &FreeA;
    free();
    EXPECT_EQ(g_freeCalls, 1);

    Plain p;
    Bind(p, &Plain::Add)();
    EXPECT_EQ(p.value, 1);
    EXPECT_EQ(Bind(p, &Plain::Get)(), 1);

    Derived d;
    Base& asBase = d;
    // Bound through the base, yet the call goes through virtual dispatch and reaches the override.
    auto name = Bind(asBase, &Base::Name);
    EXPECT_EQ(name(), "derived");
    EXPECT_TRUE(name == Bind(asBase, &Base::Name));

    int captured = 0;
    auto keyed = Delegate<void(int)>::Keyed(1, [&captured](int x) { captured += x; });
    // The copy holds the same reference to captured, so both calls add to one variable: 2 + 3 = 5.
    auto copy = keyed;
    keyed(2);
    copy(3);
    EXPECT_EQ(captured, 5);
}

TEST(Delegate, EmptyDelegatesAndEmptyRefsAreRefused) {
    Delegate<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsCallable());
    EXPECT_THROW(empty(), NullReferenceError);
    // A null function pointer gives an empty delegate, not a set one that would crash when called.
    Delegate<void()> nullFunction = static_cast<void (*)()>(nullptr);
    EXPECT_FALSE(nullFunction);

    kelmo::test::EngineHarness h;
    // An empty Ref is refused when binding, before there is a delegate to call.
    EXPECT_THROW(Bind(Ref<Counter>(), &Counter::Hit), ArgumentNullError);
}

TEST(Delegate, EngineObjectBecomesTheOwnerAndItsDeathStopsTheDelegate) {
    kelmo::test::EngineHarness h;
    auto counter = SceneObject::Create("A")->AddComponent<Counter>();
    auto byReference = Bind(*counter, &Counter::Hit);
    auto byRef = Bind(counter, &Counter::Hit);
    // Binding by reference or by Ref finds the same owner, so the two delegates are equal.
    EXPECT_TRUE(byReference.owner() == counter);
    EXPECT_TRUE(byReference == byRef);
    EXPECT_FALSE(byReference == Bind(counter, &Counter::Miss));
    byRef();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(Bind(counter, &Counter::Twice)(21), 42);

    // The last argument names the owner. It is part of the identity: key 3 without an owner is a
    // different target.
    auto keyed = Delegate<void()>::Keyed(
        3, [counter] { counter->Hit(); }, counter);
    EXPECT_FALSE(keyed == Delegate<void()>::Keyed(3, [] {}));

    DestroyNow(counter);
    EXPECT_TRUE(byRef.IsOwnerDead());
    EXPECT_FALSE(byRef.IsCallable());
    EXPECT_FALSE(keyed.IsCallable());
    // A dead owner raises DeadReferenceError, whereas an empty delegate raises NullReferenceError.
    EXPECT_THROW(byRef(), DeadReferenceError);
    EXPECT_THROW(keyed(), DeadReferenceError);
    // Identity survives the owner's death, and a new object in the old one's place is another target.
    EXPECT_TRUE(byRef == byReference);
    auto replacement = SceneObject::Create("B")->AddComponent<Counter>();
    EXPECT_FALSE(Bind(replacement, &Counter::Hit) == byRef);
}

}  // namespace
