/*
 * Calls methods by name on components and checks which calls arrive, with which argument, and what
 * error text a refusal gives. Two test components register their methods in Reflect, and each
 * method appends a line to a shared list, so a test can compare the list with what it expected.
 * Lookup starts at the object's own type and goes on through its bases. An argument must match the
 * declared kind exactly; a mismatch is reported and nothing runs. Each test creates an engine
 * harness before it makes any scene objects.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Covers the argument kinds a reflected method can take here: none, int, float, string by
// reference or view, and object reference. Each method leaves a trace of its name and argument in
// the list.
class Switchboard : public Component {
    KELMO_OBJECT(Switchboard, Component, "Tests.Switchboard")
public:
    std::vector<std::string> calls;

    void Ring() { calls.push_back("Ring"); }
    void Dial(int number) { calls.push_back("Dial " + std::to_string(number)); }
    // std::to_string prints six decimals, so 0.5 is recorded as "Volume 0.500000". The return
    // value shows that non-void methods can be registered too.
    int Volume(float level) {
        calls.push_back("Volume " + std::to_string(level));
        return 1;  // discarded
    }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    // The view is copied into a string at once, so the record does not depend on how long the
    // argument lives.
    void Spell(std::string_view text) { calls.push_back("Spell " + std::string(text)); }
    // Const so that registration of const member functions is covered as well; the cast is valid
    // because the components are not const objects. It tells apart a live reference, one whose
    // target was destroyed (set but false), and one that was never set.
    void Connect(Ref<Transform> line) const {
        const_cast<Switchboard*>(this)->calls.push_back(line           ? "Connect " + line->name()
                                                        : line.IsSet() ? "Connect dead"
                                                                       : "Connect none");
    }
    void Greet() { calls.push_back("Greet base"); }

    // Registration order matters: AllMethods lists a type's methods in this order, and a test
    // relies on Ring being first.
    static void Reflect(TypeBuilder<Switchboard>& t) {
        t.Method("Ring", &Switchboard::Ring);
        t.Method("Dial", &Switchboard::Dial);
        t.Method("Volume", &Switchboard::Volume);
        t.Method("Say", &Switchboard::Say);
        t.Method("Spell", &Switchboard::Spell);
        t.Method("Connect", &Switchboard::Connect);
        t.Method("Greet", &Switchboard::Greet);
    }
};

// Has both ways of reusing a base: a registered name that hides the base's, and an inherited
// function under a new name.
class Exchange : public Switchboard {
    KELMO_OBJECT(Exchange, Switchboard, "Tests.Exchange")
public:
    // The C++ name differs from the registered "Greet", so lookup must go by the registered name.
    void GreetHere() { calls.push_back("Greet derived"); }
    static void Reflect(TypeBuilder<Exchange>& t) {
        t.Method("Greet", &Exchange::GreetHere);  // hides the base's
        // Since Ring is inherited, this expression has the type of a Switchboard member pointer,
        // which the Exchange builder must accept.
        t.Method("RingTwice", &Exchange::Ring);   // a base member under a name of its own
    }
};

}  // namespace

TEST(MethodInfo, EachArgumentKindReachesTheMethod) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Board");
    auto board = object->AddComponent<Switchboard>();
    auto dead = SceneObject::Create("Gone");
    // Taken while the object is alive; after DestroyNow the reference is still set but its target
    // is gone.
    Ref<Transform> deadLine = dead->transform();
    DestroyNow(dead);

    struct Case {
        const char* method;
        MethodArgument argument;
        const char* call;
    };
    const Case cases[] = {
        {"Ring", {}, "Ring"},
        {"Dial", 7, "Dial 7"},
        {"Volume", 0.5f, "Volume 0.500000"},
        {"Say", std::string("hi"), "Say hi"},
        {"Spell", std::string("abc"), "Spell abc"},
        {"Connect", Ref<Object>(object->transform()), "Connect Board"},
        {"Connect", Ref<Object>(), "Connect none"},
        {"Connect", Ref<Object>(deadLine), "Connect dead"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so comparing with a one-element list also proves the method ran
        // exactly once.
        board->calls.clear();
        std::string error;
        EXPECT_TRUE(InvokeMethod(*board, c.method, c.argument, &error)) << c.method << ": " << error;
        EXPECT_EQ(board->calls, std::vector<std::string>{c.call}) << c.method;
    }
    const MethodInfo* connect = FindMethod(Switchboard::StaticType(), "Connect");
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->argumentKind, MethodArgumentKind::Object);
    // For object arguments the method info also carries the expected class, which is what lets a
    // wrong object type be refused.
    EXPECT_EQ(connect->objectType, &Transform::StaticType());
}

// A name resolves to the most derived registration, so "Greet" runs GreetHere, while "Dial" is
// found in the base.
TEST(MethodInfo, LookupGoesThroughTheBaseChainMostDerivedFirst) {
    kelmo::test::EngineHarness h;
    auto exchange = SceneObject::Create("X")->AddComponent<Exchange>();
    EXPECT_TRUE(InvokeMethod(*exchange, "Dial", 3));  // declared by the base
    EXPECT_TRUE(InvokeMethod(*exchange, "Greet"));
    EXPECT_TRUE(InvokeMethod(*exchange, "RingTwice"));
    EXPECT_EQ(exchange->calls, (std::vector<std::string>{"Dial 3", "Greet derived", "Ring"}));
    // A base's method found by the caller still runs on a derived object; a derived method
    // cannot run on a base object.
    auto board = SceneObject::Create("B")->AddComponent<Switchboard>();
    const MethodInfo* derived = FindMethod(Exchange::StaticType(), "Greet");
    std::string error;
    // Passing a MethodInfo skips the lookup by name, so the call itself must check that the object
    // is of the declaring type.
    EXPECT_FALSE(InvokeMethod(*board, *derived, {}, &error));
    EXPECT_EQ(error, "Tests.Exchange.Greet cannot be called on B (Tests.Switchboard)");
    EXPECT_TRUE(board->calls.empty());

    std::vector<std::string> names;
    for (const MethodInfo* m : AllMethods(Exchange::StaticType()))
        names.push_back(m->declaringType->simpleName + "." + m->name);
    // Seven from Switchboard plus two from Exchange. Hiding affects lookup only, so both "Greet"
    // entries are listed, with the base's methods first.
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), "Switchboard.Ring");
    EXPECT_EQ(names.back(), "Exchange.RingTwice");
}

TEST(MethodInfo, MissingMethodsAndWrongArgumentsAreRefusedWithoutACall) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Board");
    auto board = object->AddComponent<Switchboard>();
    struct Case {
        const char* method;
        MethodArgument argument;
        const char* error;
    };
    // Numbers are not converted in either direction: 1.0f is refused for an int and 1 for a float.
    // The last case has the right kind, an object, but the wrong class, and so gets a message of
    // its own.
    const Case cases[] = {
        {"Hang", {}, "Tests.Switchboard has no method 'Hang' (on Board (Tests.Switchboard))"},
        {"", {}, "Tests.Switchboard has no method '' (on Board (Tests.Switchboard))"},
        {"Ring", 1, "Tests.Switchboard.Ring takes no argument, not an int"},
        {"Dial", {}, "Tests.Switchboard.Dial takes an int, not no argument"},
        {"Dial", 1.0f, "Tests.Switchboard.Dial takes an int, not a float"},
        {"Volume", 1, "Tests.Switchboard.Volume takes a float, not an int"},
        {"Say", Ref<Object>(object), "Tests.Switchboard.Say takes a string, not an object"},
        {"Connect", std::string("x"), "Tests.Switchboard.Connect takes an object, not a string"},
        {"Connect", Ref<Object>(object),
         "Tests.Switchboard.Connect takes an object of type platform.Transform, not Board "
         "(platform.SceneObject)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InvokeMethod(*board, c.method, c.argument, &error)) << c.method;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(InvokeMethod(*board, "Hang"));  // no error text asked for
    // Checked once after all the refusals: none of them may have reached a method.
    EXPECT_TRUE(board->calls.empty());
}
