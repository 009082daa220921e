/*
 * Checks that a trigger zone shows and hides a hint on the game screen as the player enters and
 * leaves it. The fixture builds the zone, the facade and a registered screen; tests then move
 * tagged bodies and step the engine so that physics reports the overlaps. The hint depends on both
 * the body's tag and whether the screen is showing.
 */
#include "game/world/SwimBounds.h"

#include <gtest/gtest.h>

#include "game/hud/ScreenGame.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/GameTestSupport.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenHelper.h"

using namespace platform;

namespace {

class SwimBoundsTest : public kelmo::test::GameTest {
protected:
    SwimBoundsTest() {
        auto zone = SceneObject::Create("Too Far")->AddComponent<BoxShape>([](BoxShape& b) {
            b.SetSize({10, 10, 10});
            b.SetIsTrigger(true);
        });
        zone->sceneObject().AddComponent<SwimBounds>();
        facade = SceneObject::Create("Facade")->AddComponent<ScreenFacade>();
        auto screenObject = SceneObject::Create("ScreenGame");
        hint = SceneObject::Create("Too Far Text", Ref<Transform>(&screenObject->transform()));
        // The hint starts hidden, so finding it active later proves that the zone switched it on.
        hint->SetActive(false);
        screen = screenObject->AddComponent<ScreenGame>([&](ScreenGame& s) { s._tooFarText = hint; });
        facade->RegisterScreen(ScreenHelper::ScreenRef(screen));
    }

    /// A body with a sphere collider, tagged `tag`, 20 units away from the zone.
    Ref<SceneObject> Swimmer(const std::string& tag) {
        auto body = SceneObject::Create(tag);
        body->SetTag(tag);
        // The box reaches 5 units from its centre, so a sphere of radius 0.5 at x = 20 starts well
        // outside.
        body->transform().SetPosition({20, 0, 0});
        body->AddComponent<Rigidbody>();
        body->AddComponent<SphereShape>([](SphereShape& s) { s.SetRadius(0.5f); });
        return body;
    }
    void MoveTo(const Ref<SceneObject>& body, Vector3 to) {
        body->transform().SetPosition(to);
        // Setting the position alone reports nothing; the steps let physics see the new overlap
        // before the caller checks the hint.
        h.Step(2);
    }

    Ref<ScreenFacade> facade;
    Ref<ScreenGame> screen;
    Ref<SceneObject> hint;
};

TEST_F(SwimBoundsTest, ThePlayerInsideTheZoneShowsTheHintWhileTheGameScreenShows) {
    auto player = Swimmer("Player");
    auto other = Swimmer("None");
    h.Step();
    MoveTo(player, {0, 0, 0});
    EXPECT_FALSE(hint->activeSelf()) << "the game screen is not showing";
    // The player leaves before the screen is shown, so that the later move to the centre is a
    // fresh entry.
    MoveTo(player, {20, 0, 0});

    ScreenHelper::ShowScreen("ScreenGame", false);
    ASSERT_TRUE(ScreenHelper::IsScreenShowing(ScreenHelper::ScreenRef(screen)));
    MoveTo(other, {0, 0, 0});
    EXPECT_FALSE(hint->activeSelf()) << "only the player counts";
    MoveTo(player, {0, 0, 0});
    EXPECT_TRUE(hint->activeSelf());
    MoveTo(player, {20, 0, 0});
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
