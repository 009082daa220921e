#include "platform/navigation/NavLink.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Two decks 4 × 3 with tops at y = 0.1, one unit apart along x (x in [-4.5, -0.5] and
// [0.5, 4.5]), a link across the gap drawn from edge to edge, and a crew member on deck A.
class Gap : public ::testing::Test {
protected:
    void SetUp() override {
        boat = SceneObject::Create("Boat");
        for (float x : {-2.5f, 2.5f}) {
            auto deck = SceneObject::Create(x < 0 ? "DeckA" : "DeckB");
            deck->transform().SetParent(&boat->transform());
            deck->transform().SetPosition({x, 0, 0});
            deck->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({4, 0.2f, 3}); });
        }
        surface = boat->AddComponent<NavSurface>();
        auto gangway = SceneObject::Create("Gangway");
        gangway->transform().SetParent(&boat->transform());
        link = gangway->AddComponent<NavLink>([](NavLink& l) {
            l.startPoint = {-0.5f, 0.1f, 0};
            l.endPoint = {0.5f, 0.1f, 0};
        });
    }

    Ref<NavAgent> AddCrew(bool autoCross) {
        crew = SceneObject::Create("Crew");
        crew->transform().SetPosition({-3, 0.5f, 0});
        return crew->AddComponent<NavAgent>([&](NavAgent& a) {
            a.speed = 2;
            a.acceleration = 4;
            a.autoCrossLinks = autoCross;
        });
    }

    Vector3 at() const { return crew->transform().position(); }

    kelmo::test::EngineHarness h;
    Ref<SceneObject> boat;
    Ref<SceneObject> crew;
    Ref<NavSurface> surface;
    Ref<NavLink> link;
};

TEST_F(Gap, PathsCrossTheGapOnlyOnAUsableLink) {
    using Change = void (*)(NavLink&);
    struct Case {
        const char* name;
        Change change;
        bool back;  // from deck B to deck A
        int areaMask;
        NavPath::Status status;
    } cases[] = {
        {"two-way, there", [](NavLink&) {}, false, Navigation::kAllAreas, NavPath::Status::Complete},
        {"two-way, back", [](NavLink&) {}, true, Navigation::kAllAreas, NavPath::Status::Complete},
        {"one-way, there", [](NavLink& l) { l.bidirectional = false; }, false, Navigation::kAllAreas,
         NavPath::Status::Complete},
        {"one-way, back", [](NavLink& l) { l.bidirectional = false; }, true, Navigation::kAllAreas,
         NavPath::Status::Partial},
        {"disabled", [](NavLink& l) { l.SetEnabled(false); }, false, Navigation::kAllAreas,
         NavPath::Status::Partial},
        {"its area masked out", [](NavLink& l) { l.area = 2; }, false, ~(1 << 2), NavPath::Status::Partial},
        {"its area admitted", [](NavLink& l) { l.area = 2; }, false, 1 | (1 << 2), NavPath::Status::Complete},
        {"end over the water",
         [](NavLink& l) {
             l.endPoint = {0.5f, 0.1f, 6};
         },
         false, Navigation::kAllAreas, NavPath::Status::Partial},
        {"end not finite",
         [](NavLink& l) {
             l.endPoint = {std::nanf(""), 0.1f, 0};
         },
         false, Navigation::kAllAreas, NavPath::Status::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->startPoint = {-0.5f, 0.1f, 0};
        link->endPoint = {0.5f, 0.1f, 0};
        link->bidirectional = true;
        link->area = 0;
        link->SetEnabled(true);
        c.change(*link);
        const Vector3 from{c.back ? 3.0f : -3.0f, 0.1f, 1};
        const Vector3 to{-from.x, 0.1f, -1};
        NavPath path;
        ASSERT_TRUE(Navigation::FindPath(from, to, 1.0f, path, c.areaMask));
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavPath::Status::Complete) {
            EXPECT_NEAR(path.corners.back().x, to.x, 0.05f);
            EXPECT_NEAR(path.corners.back().z, to.z, 0.05f);
        } else {
            EXPECT_GT(path.corners.back().x * from.x, 0.0f);  // stays on its deck
        }
    }
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "NavLink Gangway: its end lies on no walkable polygon"));
}

TEST_F(Gap, AnAgentStopsAtALinkAndWalksOnFromItsEndWhenTheCrossingIsComplete) {
    auto agent = AddCrew(false);
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    const float whole = agent->remainingDistance();
    int frames = 0;
    Vector3 last = at();
    while (!agent->isOnLink() && frames++ < 300) {
        h.Step();
        EXPECT_LE(Vector3::Distance(at(), last), agent->speed * Time::deltaTime() + 1e-4f);
        last = at();
    }
    ASSERT_TRUE(agent->isOnLink());
    // Stopped at the start, the path's remainder still ahead.
    const NavLinkCrossing crossing = agent->currentLink();
    EXPECT_EQ(crossing.link, link);
    // The ends snapped onto the decks' meshes, which keep the agent radius from the edges.
    EXPECT_NEAR(crossing.start.x, -0.7f, 0.15f);
    EXPECT_NEAR(crossing.end.x, 0.7f, 0.15f);
    EXPECT_NEAR(at().x, crossing.start.x, 0.01f);
    EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), whole - (crossing.start.x + 3), 0.1f);

    // The transform is the game's while on the link: the agent neither moves it nor places it.
    crew->transform().SetPosition({0, 0.8f, 0});
    h.Step(10);
    EXPECT_EQ(at(), Vector3(0, 0.8f, 0));
    EXPECT_TRUE(agent->isOnLink());

    // A new destination meanwhile is planned from the link's end.
    ASSERT_TRUE(agent->GoTo({2, 0.1f, 1}));
    EXPECT_TRUE(agent->isOnLink());
    agent->CompleteLink();
    EXPECT_FALSE(agent->isOnLink());
    EXPECT_FALSE(agent->currentLink().link.IsSet());
    EXPECT_NEAR(at().x, crossing.end.x, 0.01f);
    EXPECT_NEAR(at().y, 0.1f, 0.1f);
    h.Step(300);
    EXPECT_NEAR(at().x, 2, 0.05f);
    EXPECT_NEAR(at().z, 1, 0.05f);
    EXPECT_FALSE(agent->hasPath());
    agent->CompleteLink();  // not on a link: nothing happens
    EXPECT_NEAR(at().x, 2, 0.05f);
    EXPECT_FALSE(h.log().Contains(LogType::Warning, "NavLink"));
}

TEST_F(Gap, AnAgentCrossesByItselfAtItsSpeed) {
    auto agent = AddCrew(true);
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    bool wasOnLink = false;
    int frames = 0;
    Vector3 last = at();
    while (agent->hasPath() && frames++ < 300) {
        h.Step();
        wasOnLink = wasOnLink || agent->isOnLink();
        EXPECT_LE(Vector3::Distance(at(), last), agent->speed * Time::deltaTime() + 1e-4f);
        EXPECT_GE(at().y, 0.05f);  // over the link, never down into the gap
        last = at();
    }
    EXPECT_TRUE(wasOnLink);
    EXPECT_NEAR(at().x, 3, 0.05f);
    // Walking 6 units at 2 per second, with a second to speed up and slow down.
    EXPECT_LT(frames * Time::deltaTime(), 6 / agent->speed + agent->speed / agent->acceleration + 0.3f);
}

TEST_F(Gap, ALinkMovedAtRunTimeReroutesOnlyTheTile) {
    auto agent = AddCrew(false);
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    h.Step(5);
    // Deck B's collider goes off without a build: the kept polygons still hold it.
    boat->transform().Find("DeckB")->sceneObject().FindComponent<BoxShape>()->SetEnabled(false);
    // Its points set as a game zone does on wake, then the link's object moved as well.
    link->startPoint = {-0.5f, 0.1f, 0.5f};
    link->endPoint = {0.5f, 0.1f, 0.5f};
    link->transform().SetPosition({0, 0, 0.5f});
    NavPath path;
    ASSERT_TRUE(Navigation::FindPath({-3, 0.1f, 0}, {3, 0.1f, 0}, 1.0f, path));
    EXPECT_EQ(path.status, NavPath::Status::Complete);
    // The walking agent takes the new way.
    for (int i = 0; i < 300 && !agent->isOnLink(); ++i)
        h.Step();
    ASSERT_TRUE(agent->isOnLink());
    EXPECT_NEAR(agent->currentLink().start.z, 1.0f, 0.1f);
    EXPECT_NEAR(at().z, 1.0f, 0.1f);
}

TEST_F(Gap, DisablingOnALinkEndsTheCrossingAndDestroyingTheLinkReroutes) {
    auto agent = AddCrew(false);
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    for (int i = 0; i < 300 && !agent->isOnLink(); ++i)
        h.Step();
    ASSERT_TRUE(agent->isOnLink());
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnLink());
    EXPECT_FALSE(agent->hasPath());
    agent->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(agent->isOnLink());

    // A walking agent whose link goes away ends at the near deck's edge.
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    h.Step(5);
    h.engine().DestroyNow(&link->sceneObject());
    h.Step(300);
    EXPECT_FALSE(agent->isOnLink());
    EXPECT_NEAR(at().x, -0.7f, 0.1f);
}

}  // namespace
