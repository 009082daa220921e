// The shipped content's gathering loop: the boot scene's pools hand out real pieces, the player
// carries a stack, and a boarding banks what it holds.

#include <gtest/gtest.h>

#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Resource.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Runs the whole loop on the loaded scene instead of hand-built objects, from the first debris to
// a banked piece, and at the end requires that no error was logged on the way.
TEST(ShippedGathering, ThePoolsHandOutRealPiecesAndASwimBackBanksThem) {
    kelmo::test::EngineHarness h;
    VeskaEngine::RegisterLoadHooks(h.engine());
    h.engine().Boot();
    Scenes::LoadScene("Boot");
    // Loading may take many frames, so the loop waits up to 600 of them, or 10 s, and leaves as
    // soon as the manager is ready.
    for (int frame = 0; frame < 600 && !GameManager::_pIsInitialised(); ++frame)
        h.Step();
    ASSERT_TRUE(GameManager::_pIsInitialised()) << h.log().Dump();
    h.Step();

    const Ref<ObjectPool> registry = ObjectPool::_pInstance();
    ASSERT_TRUE(registry && registry->_woodPool && registry->_plasticPool);
    // Counted before the test draws a piece of its own, which would put the pools one ahead of the
    // manager's figure.
    const int out = registry->_woodPool->_pActiveCount() + registry->_plasticPool->_pActiveCount();
    EXPECT_GT(out, 0);
    EXPECT_EQ(out, GameManager::Existing()->_pDebrisPlaced());

    const Ref<DebrisStack> stack = DebrisStack::_pInstance();
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    ASSERT_TRUE(stack && player);
    EXPECT_FALSE(stack->transform().IsChildOf(player->transform())) << "the stack moves on its own";

    const Ref<SceneObject> object = registry->AllocateWoodFromPool(player->_pPosition());
    ASSERT_TRUE(object);
    const Ref<Resource> piece = object->FindComponent<Resource>();
    ASSERT_TRUE(piece);
    piece->SetState(Resource::EState::DEBRIS);
    // The player swims before the piece is handed over, as debris is taken up only then. The
    // direct call to the stack stands in for the touch.
    player->SwitchBehaviour(GameDefines::EBehaviour::SWIM);
    stack->AddDebrisToStack(piece);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 1);
    player->SwitchBehaviour(GameDefines::EBehaviour::BOARD);
    // One second for the boarding to empty the stack and send the piece back.
    h.Step(60);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 0);
    EXPECT_TRUE(InventoryController::HasResource(GameDefines::EResourceType::WOOD));
    EXPECT_FALSE(object->activeSelf()) << "back in its pool";
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
