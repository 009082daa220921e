// A purchase zone switched off with the player inside (its upgrade unlocked hides the locked part
// that holds it) gets no trigger exit: the interaction ends all the same, so that the device that
// replaces it can be taken at once.

#include <gtest/gtest.h>

#include "game/interact/TriggerInteractables.h"
#include "game/world/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/interact/InteractTestRig.h"

using namespace platform;

namespace {

class PurchaseZoneUnlockTest : public kelmo::test::InteractTest {};

TEST_F(PurchaseZoneUnlockTest, AZoneSwitchedOffWithThePlayerInsideFreesThePlayerForTheDeviceThere) {
    Start();
    player->_walkSpeed = 0;
    const Vector3 stand{0, DECK_TOP, 0};
    PlaceOnDeck(stand);
    auto upgradeObject = SceneObject::Create("Upgrade");
    upgradeObject->transform().SetPosition(stand + Vector3{0, 0, 5});
    upgradeObject->AddComponent<kelmo::test::TestUpgrade>();
    auto locked = SceneObject::Create("Locked", Ref<Transform>(&upgradeObject->transform()));
    auto zoneObject = SceneObject::Create("Zone", Ref<Transform>(&locked->transform()));
    zoneObject->transform().SetPosition(stand);
    zoneObject->AddComponent<BoxShape>([](BoxShape& b) {
        b.SetSize({6, 4, 6});
        b.SetIsTrigger(true);
    });
    const Ref<PurchaseInteractable> zone = zoneObject->AddComponent<PurchaseInteractable>();
    Push({0, 1});
    h.Step(6);
    ASSERT_EQ(player->_pCurrentInteractable(), Ref<InteractableBase>(zone));

    Release();
    locked->SetActive(false);
    EXPECT_FALSE(player->_pCurrentInteractable());
    const Ref<kelmo::test::TestDevice> device = MakeZone<kelmo::test::TestDevice>(
        "Device", stand, {6, 4, 6},
        [](kelmo::test::TestDevice& d) { d.type = GameDefines::EInteractableType::CABIN; });
    h.Step(6);
    EXPECT_EQ(player->_pCurrentInteractable(), Ref<InteractableBase>(device))
        << "the next zone takes the player";
}

}  // namespace
