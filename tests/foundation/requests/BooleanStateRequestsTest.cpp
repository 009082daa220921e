/*
 * Puts BooleanStateRequests between several sources and one boolean and checks which state
 * results. Sources file requests with a priority and a wanted state; the object works out the
 * outcome, reads the boolean through a getter and writes it through a setter when the two differ.
 * Flag plays that boolean and records the calls, so a refresh that changed nothing can be told
 * from no refresh. ConflictSpy records ties at the top priority, and Requests turns the stored
 * requests into comparable tuples.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "foundation/requests/BooleanStateRequests.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

using Field = BooleanStateRequests::ERequestField;
using Context = BooleanStateRequests::Context;

namespace {

// The controlled boolean, with counts of the delegate calls.
struct Flag {
    bool value = false;
    // The tests take an unchanged count as the sign that no refresh ran.
    int gets = 0;
    // Keeps the written values in order, so a needless write of the same value would show as well.
    std::vector<bool> sets;

    // Both delegates capture this, so a Flag must stay where it is and outlive the requests
    // object. The tests declare it first, which makes it the last to be destroyed.
    BooleanStateRequests::DSetState Setter() {
        return BooleanStateRequests::DSetState::Keyed(1, [this](bool v) {
            sets.push_back(v);
            value = v;
        });
    }
    BooleanStateRequests::DGetState Getter() {
        return BooleanStateRequests::DGetState::Keyed(2, [this] {
            ++gets;
            return value;
        });
    }
};

// The base constructor runs its first refresh before asked and answer exist. That is harmless for
// the override, since virtual calls made during base construction do not reach it.
struct ConflictSpy : BooleanStateRequests {
    ConflictSpy(Flag& f, bool answer) : BooleanStateRequests(f.Setter(), f.Getter(), false), answer(answer) {}
    std::vector<int> asked;
    bool answer;

protected:
    bool ResolveConflict(int priority) override {
        asked.push_back(priority);
        return answer;
    }
};

// Copies the requests out in visiting order as source text, priority and state, so that a test can
// compare the whole list at once.
std::vector<std::tuple<std::string, int, bool>> Requests(const BooleanStateRequests& r) {
    std::vector<std::tuple<std::string, int, bool>> out;
    r.ForEachStateRequest([&out](const BooleanStateRequests::Source& s, int p, bool st) {
        out.emplace_back(s.ToString(), p, st);
    });
    return out;
}

}  // namespace

TEST(BooleanStateRequests, ConstructionWritesTheDefaultOnlyWhenTheGetterDisagrees) {
    Flag agreeing;
    BooleanStateRequests a(agreeing.Setter(), agreeing.Getter(), false);
    // The constructor compares before it writes: one read, and no write because flag and default
    // are both false.
    EXPECT_EQ(agreeing.gets, 1);
    EXPECT_TRUE(agreeing.sets.empty());

    Flag disagreeing;
    disagreeing.value = true;
    BooleanStateRequests b(disagreeing.Setter(), disagreeing.Getter(), false);
    EXPECT_EQ(disagreeing.sets, std::vector<bool>{false});
}

TEST(BooleanStateRequests, BothDelegatesAreRequired) {
    Flag f;
    // Empty braces make an empty delegate; the two lines leave out first the setter, then the
    // getter.
    EXPECT_THROW(BooleanStateRequests({}, f.Getter(), false), platform::ArgumentNullError);
    EXPECT_THROW(BooleanStateRequests(f.Setter(), {}, false), platform::ArgumentNullError);
}

TEST(BooleanStateRequests, HighestPriorityWinsAndTheLastRemovalRestoresTheDefault) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a("A"), b("B");
    r.RequestState(true, &a, 0, true);
    EXPECT_TRUE(f.value);
    r.RequestState(true, &b, 5, false);
    EXPECT_FALSE(f.value);
    // B asked with priority 5 but is removed with 0. By default the source alone identifies a
    // request, so the other two arguments do not have to match.
    r.RequestState(false, &b, 0, false);
    EXPECT_TRUE(f.value);
    r.RequestState(false, &a, 0, false);
    EXPECT_FALSE(f.value);
    // One write per change of outcome: true from A, false when B outranks it, true again when B
    // leaves, and false from the default.
    EXPECT_EQ(f.sets, (std::vector<bool>{true, false, true, false}));
}

TEST(BooleanStateRequests, TheSameRequestTwiceRefreshesOnlyOnce) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a;
    r.RequestState(true, &a, 0, true);
    const int gets = f.gets;
    r.RequestState(true, &a, 0, true);
    EXPECT_EQ(f.gets, gets) << "an unchanged request does not even read the getter";
    EXPECT_EQ(f.sets.size(), 1u);
}

TEST(BooleanStateRequests, DefaultIdFieldsKeepOneRequestPerSource) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a("A");
    r.RequestState(true, &a, 0, true);
    r.RequestState(true, &a, 5, false);
    // A second request from the same source overwrites priority and state in place of adding an
    // entry, so (0, true) is gone.
    EXPECT_EQ(Requests(r), (std::vector<std::tuple<std::string, int, bool>>{{"A", 5, false}}));
}

TEST(BooleanStateRequests, IdentifyingFieldsDecideWhatMatches) {
    Flag f;
    Context a("A"), b("B");
    BooleanStateRequests byPriority(f.Setter(), f.Getter(), false, Field::SOURCE | Field::PRIORITY);
    byPriority.RequestState(true, &a, 1, true);
    byPriority.RequestState(true, &a, 2, true);
    EXPECT_EQ(Requests(byPriority).size(), 2u);
    // Source and priority 1 pick the entry. The state differs from the stored true, but it is not
    // an identifying field and so is not compared.
    byPriority.RequestState(false, &a, 1, false);
    EXPECT_EQ(Requests(byPriority), (std::vector<std::tuple<std::string, int, bool>>{{"A", 2, true}}));

    // With no identifying field the first request matches anything: one request at most.
    Flag g;
    BooleanStateRequests none(g.Setter(), g.Getter(), false, Field::NULL_);
    none.RequestState(true, &a, 1, true);
    none.RequestState(true, &b, 3, false);
    EXPECT_EQ(Requests(none), (std::vector<std::tuple<std::string, int, bool>>{{"B", 3, false}}));

    // By state: the same source may hold one request per wanted state.
    Flag h;
    BooleanStateRequests byState(h.Setter(), h.Getter(), false, Field::STATE);
    byState.RequestState(true, &a, 0, true);
    // STATE without SOURCE ignores who asks, so it is the opposite wanted states that keep these
    // two requests apart.
    byState.RequestState(true, &b, 0, false);
    EXPECT_EQ(Requests(byState).size(), 2u);
}

TEST(BooleanStateRequests, TopPriorityDisagreementGoesToTheConflictRule) {
    Flag f;
    ConflictSpy r(f, true);
    Context a("A"), b("B"), c("C");
    r.RequestState(true, &c, -3, true);
    r.RequestState(true, &a, 4, false);
    // Priority 4 stands alone at the top here, so its false wins over the true at -3 without a
    // tie.
    EXPECT_TRUE(r.asked.empty()) << "a lower priority that disagrees is no conflict";
    r.RequestState(true, &b, 4, true);
    ASSERT_FALSE(r.asked.empty());
    // Looks at the latest question and not at the whole list, which leaves open how often a
    // refresh may ask.
    EXPECT_EQ(r.asked.back(), 4);
    EXPECT_TRUE(f.value);
}

TEST(BooleanStateRequests, BaseConflictRuleGivesTheDefault) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a, b;
    r.RequestState(true, &a, 2, true);
    r.RequestState(true, &b, 2, false);
    EXPECT_FALSE(f.value);
    // Changing the default must refresh at once: the tie at priority 2 is still there, and no
    // further request arrives to trigger it.
    r.SetDefaultState(true);
    EXPECT_TRUE(f.value) << "the conflict now resolves to the new default";
}

TEST(BooleanStateRequests, LowestPriorityCountsAsTheDefault) {
    Flag f;
    ConflictSpy r(f, false);
    Context a;
    // The default takes part like a request of the lowest int priority. A's true therefore ties
    // with the default false, and the conflict rule decides instead of A simply winning.
    r.RequestState(true, &a, std::numeric_limits<int>::min(), true);
    ASSERT_EQ(r.asked.size(), 1u) << "disagrees with the default at the same priority";
    EXPECT_FALSE(f.value);
}

TEST(BooleanStateRequests, RemovingWhatIsNotThereChangesNothing) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a, b;
    r.RequestState(true, &a, 0, true);
    const int gets = f.gets;
    // B holds no request. Without a match there is no refresh either, so the getter count stays
    // and A's request survives.
    r.RequestState(false, &b, 0, true);
    EXPECT_EQ(f.gets, gets);
    EXPECT_EQ(Requests(r).size(), 1u);
}

TEST(BooleanStateRequests, NullSourceIsRefusedOnAddAndToleratedOnRemove) {
    kelmo::test::LogCapture log;
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    const int gets = f.gets;
    // A null source is refused before anything is stored, so the call logs an error and skips the
    // refresh.
    r.RequestState(true, nullptr, 0, true);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[BooleanStateRequests] Can not add request with null source!"));
    EXPECT_EQ(f.gets, gets);
    EXPECT_TRUE(Requests(r).empty());

    Context a;
    r.RequestState(true, &a, 0, true);
    // On removal a null source brings a warning, and matching then goes on with the usual
    // identifying fields.
    r.RequestState(false, nullptr, 0, true);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "[BooleanStateRequests] Removing request with null source!"));
    EXPECT_EQ(Requests(r).size(), 1u) << "with SOURCE identifying, a null source matches nothing";

    // Without SOURCE among the identifying fields, the null-source removal goes on and matches.
    Flag g;
    BooleanStateRequests byState(g.Setter(), g.Getter(), false, Field::STATE);
    byState.RequestState(true, &a, 0, true);
    // The state argument matters here: true equals A's stored state, the one field compared, so
    // A's request goes although the source is null.
    byState.RequestState(false, nullptr, 0, true);
    EXPECT_TRUE(Requests(byState).empty());
    EXPECT_FALSE(g.value);
}

TEST(BooleanStateRequests, ClearDropsEveryRequest) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a, b;
    r.RequestState(true, &a, 0, true);
    r.RequestState(true, &b, 1, true);
    // Clear has to refresh too: the flag was true and must fall back to the default false, with no
    // setter call by the test.
    r.Clear();
    EXPECT_TRUE(Requests(r).empty());
    EXPECT_FALSE(f.value);
}

TEST(BooleanStateRequests, ForEachMayRemoveTheRequestItIsGiven) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a("A"), b("B"), c("C");
    r.RequestState(true, &a, 0, true);
    r.RequestState(true, &b, 1, true);
    r.RequestState(true, &c, 2, true);
    std::vector<std::string> visited;
    r.ForEachStateRequest([&](const BooleanStateRequests::Source& s, int, bool) {
        visited.push_back(s.ToString());
        // Removing the entry being visited must not make the loop skip or repeat its neighbour.
        // Passing priority 0 is enough for B and C as well, because the source identifies them.
        r.RequestState(false, s, 0, false);
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(Requests(r).empty());
    // An empty callback is accepted and does nothing.
    r.ForEachStateRequest({});
}

TEST(BooleanStateRequests, ForEachSurvivesRemovingALaterRequest) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context a("A"), b("B"), c("C");
    r.RequestState(true, &a, 0, true);
    r.RequestState(true, &b, 0, true);
    r.RequestState(true, &c, 0, true);
    std::vector<std::string> visited;
    r.ForEachStateRequest([&](const BooleanStateRequests::Source& s, int, bool) {
        visited.push_back(s.ToString());
        if (s.ToString() == "A")
            r.RequestState(false, &b, 0, false);
    });
    // B was removed before its turn and is not reported. A loop over a plain copy taken at the
    // start would still visit it, so presence has to be checked as the loop goes on.
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "C"}));
}

TEST(BooleanStateRequests, EngineObjectsAreSourcesByIdentity) {
    kelmo::test::EngineHarness h;
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    platform::Ref<platform::SceneObject> one = platform::SceneObject::Create("One");
    platform::Ref<platform::SceneObject> two = platform::SceneObject::Create("One");
    r.RequestState(true, one, 0, true);
    // A reference and a raw pointer to one object must count as the same source: "one" is added by
    // reference and removed by pointer, "two" the other way round.
    r.RequestState(true, two.Get(), 0, true);
    EXPECT_EQ(Requests(r).size(), 2u) << "two objects of the same name are two sources";
    r.RequestState(false, one.Get(), 0, false);
    EXPECT_EQ(Requests(r).size(), 1u);
    platform::DestroyNow(two);
    // After destruction the source has no name to show, but it keeps its identity, which is what
    // the removal below relies on.
    EXPECT_EQ(std::get<0>(Requests(r)[0]), "null");
    r.RequestState(false, two, 0, false);
    EXPECT_TRUE(Requests(r).empty()) << "a destroyed source still removes its request";
}

TEST(BooleanStateRequests, DebugPageShowsStateAndRequests) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context anon;
    r.RequestState(true, &anon, 0, true);
    std::shared_ptr<VeskaDebugMenu> page = r.CreateDebugMenu("INPUT BLOCK");
    EXPECT_EQ(page->debugMenuName(), "INPUT BLOCK");
    EXPECT_TRUE(page->_pContinuouslyRefreshInfoText());
    // Taken before the text is built, since working out the desired state for display must not
    // apply it.
    const std::size_t sets = f.sets.size();
    // Current State comes from the getter, Desired State from the requests. Then follows a line
    // per request with source, state and priority in parentheses; a Context made without a name
    // shows as Anon.
    EXPECT_EQ(page->_pInfoText(), "Current State: True\nDesired State: True\nRequests:\nAnon: True (0)\n");
    EXPECT_EQ(f.sets.size(), sets) << "building the text never writes the state";

    ASSERT_EQ(page->debugMenuButtons().size(), 2u) << "back and Reset State, no Refresh Info";
    // Index 0 is the back button. The position also ends up in the button id, so adding a button
    // before this one changes the id.
    const VeskaDebugMenuButton& reset = *page->debugMenuButtons()[1];
    EXPECT_EQ(reset.buttonText(), "Reset State");
    EXPECT_EQ(reset._pButtonId(), "INPUT BLOCK_Button_1");
    // The first pair of parentheses fetches the action, the second runs it. It drops the requests,
    // so the flag returns to the default.
    reset.onPress()();
    EXPECT_FALSE(f.value);
    EXPECT_EQ(page->_pInfoText(), "Current State: False\nDesired State: False\nRequests:\n");
}

TEST(BooleanStateRequests, DebugTextShowsAnUnappliedState) {
    Flag f;
    BooleanStateRequests r(f.Setter(), f.Getter(), false);
    Context blocker("Loader");
    r.RequestState(true, &blocker, 7, true);
    f.value = false;  // changed behind the requests' back
    auto page = r.CreateDebugMenu("M");
    // The text exposes the gap without closing it: the flag reads false while Loader's request
    // still asks for true, because nothing has refreshed since the change.
    EXPECT_EQ(page->_pInfoText(), "Current State: False\nDesired State: True\nRequests:\nLoader: True (7)\n");
}
