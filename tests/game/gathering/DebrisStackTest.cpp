// The carried debris stack: capacity, landing heights, banking on boarding and what it saves.

#include "game/world/DebrisStack.h"

#include <gtest/gtest.h>

#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;
using EBehaviour = GameDefines::EBehaviour;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

// Follows debris from the swimmer's touch, through the stack, to the inventory. Gather makes
// pieces that join the stack if there is room, and switching the player to BOARD starts a banking
// run that removes one piece every 0.2 s. With a game screen, each banked unit flies as an icon
// and is credited on landing; without one it is credited at once. StartGame must come before the
// stack and the pieces are made. The stack's contents are read through static members, so the
// tests look at them without the instance.
class DebrisStackTest : public kelmo::test::GatheringTest {
protected:
    /// Swims into a fresh piece of each type, in order.
    std::vector<Ref<Resource>> Gather(std::initializer_list<EResourceType> types) {
        // Pieces are picked up while swimming. After a boarding this also takes the player out of
        // BOARD, so a later switch to it is a new change.
        player->SwitchBehaviour(EBehaviour::SWIM);
        std::vector<Ref<Resource>> pieces;
        for (EResourceType type : types) {
            // The piece is returned whether or not the stack accepted it, so callers can check
            // refused ones too.
            pieces.push_back(Piece(type, Resource::EState::DEBRIS, {0, 0, 10}));
            Touch(pieces.back());
        }
        return pieces;
    }
    static bool Out(const Ref<Resource>& piece) { return !piece->sceneObject().activeSelf(); }
};

TEST_F(DebrisStackTest, TheFourthPieceIsRefusedAtCarryThreeAndTheMarkerShowsAsTheThirdJoins) {
    StartGame({{3, 0}});
    MakeStack();
    EXPECT_FALSE(fullMarker->activeSelf());
    auto pieces = Gather({EResourceType::WOOD, EResourceType::WOOD});
    EXPECT_FALSE(fullMarker->activeSelf());
    auto more = Gather({EResourceType::WOOD, EResourceType::PLASTIC});
    EXPECT_TRUE(fullMarker->activeSelf()) << "at once, not when the jump ends";
    EXPECT_TRUE(more[0]->_pIsCollected());
    EXPECT_FALSE(more[1]->_pIsCollected());
    EXPECT_TRUE(DebrisStack::IsFull());
    // Entries are counted by type, not by piece: three pieces of wood make one entry.
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 1);
}

TEST_F(DebrisStackTest, PiecesLandOneOnAnotherByTheirHeights) {
    StartGame({{5, 0}});
    // Replaced before any piece is gathered, so the plastic is 1.0 high against 0.5 for wood.
    registry->_plasticPool = MakeResourcePool("Tall Plastic", EResourceType::PLASTIC, 4, 1.0f);
    auto stack = MakeStack();
    auto pieces = Gather({EResourceType::WOOD, EResourceType::WOOD, EResourceType::PLASTIC});
    // Height is added on joining, while the pieces still jump: 0.5 + 0.5 + 1.0 = 2.0.
    EXPECT_FLOAT_EQ(stack->_pCurrentStackHeight(), 2.0f) << "where the next would land";
    h.Step(30);
    const float expected[] = {0.0f, 0.5f, 1.0f};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->transform().parent(), &stack->transform());
        EXPECT_NEAR(pieces[i]->transform().localPosition().y, expected[i], 1e-5f) << i;
    }
}

TEST_F(DebrisStackTest, BoardingBanksTypesInJoiningOrderTopPieceFirstAndCreditsAsIconsLand) {
    StartGame();
    MakeScreen(8);
    ShowScreen();
    auto stack = MakeStack();
    auto pieces = Gather({EResourceType::WOOD, EResourceType::PLASTIC, EResourceType::WOOD});
    // Counts per type: WOOD 2 first, PLASTIC 1 later.
    ASSERT_EQ(DebrisStack::_pStack().size(), 2u);
    EXPECT_EQ(DebrisStack::_pStack()[0].first, EResourceType::WOOD);

    player->SwitchBehaviour(EBehaviour::BOARD);
    EXPECT_EQ(Flying(), 1);
    // Icons and pieces follow different orders. Icons go by type: wood, wood, plastic. Pieces
    // leave from the top: wood, plastic, wood. So the second icon is wood although the plastic
    // piece leaves.
    EXPECT_TRUE(Out(pieces[2]));
    EXPECT_FALSE(Out(pieces[1]));
    EXPECT_EQ(screen->_pSlots().size(), 1u) << "the first icon is wood";
    h.Step(13);  // 0.2 s, counted from the next frame
    EXPECT_EQ(Flying(), 2);
    EXPECT_TRUE(Out(pieces[1]));
    EXPECT_FALSE(Out(pieces[0]));
    EXPECT_EQ(screen->_pSlots().size(), 1u) << "the second icon is wood too";
    h.Step(12);
    EXPECT_EQ(Flying(), 3);
    EXPECT_TRUE(Out(pieces[0]));
    ASSERT_EQ(screen->_pSlots().size(), 2u) << "the third is plastic";
    EXPECT_EQ(screen->_pSlots()[1].first, EResourceType::PLASTIC);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 2) << "cleared when the run ends";
    // No credit yet, as all three icons are still in the air.
    EXPECT_EQ(Amount(EResourceType::WOOD), 0);
    h.Step(12);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 0);
    EXPECT_FLOAT_EQ(stack->_pCurrentStackHeight(), 0.0f);
    h.Step(40);
    EXPECT_EQ(Amount(EResourceType::WOOD), 2);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 1);
    // Banked pieces must go back to their pools rather than be destroyed, or the pools would run
    // out of models.
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece->IsDestroyPending());
        EXPECT_TRUE(piece->transform().IsChildOf(registry->_woodPool->transform()) ||
                    piece->transform().IsChildOf(registry->_plasticPool->transform()))
            << "back in its pool";
    }

    // Saved through the inventory.
    Facade::Save();
    const std::string text = Facade::GetString("ic_", "").value_or("");
    EXPECT_EQ(text, R"({"_resources":[{"_type":0,"_amount":2},{"_type":1,"_amount":1}],"_fish":[]})");
    // The hash is worked out again from the text read back, so the two saved entries must belong
    // together.
    EXPECT_EQ(Facade::GetString("ic_h", "").value_or(""), InventoryController::CryptoHash(text));
}

TEST_F(DebrisStackTest, PiecesJoiningDuringARunStayForTheNextBoardingAndEveryUnitLandsOnce) {
    StartGame();
    MakeScreen(8);
    ShowScreen();
    auto stack = MakeStack();
    Gather({EResourceType::WOOD, EResourceType::WOOD});
    player->SwitchBehaviour(EBehaviour::BOARD);
    // A tenth of a second into the run, the second wood has not left yet when the plastic joins.
    h.Step(6);
    auto late = Gather({EResourceType::PLASTIC});
    // Boarding again during a run must neither start a second one nor add the late piece to it.
    player->SwitchBehaviour(EBehaviour::BOARD);
    EXPECT_TRUE(stack->_pIsBanking());
    h.Step(60);
    EXPECT_EQ(Amount(EResourceType::WOOD), 2);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 0);
    ASSERT_EQ(DebrisStack::_pStack().size(), 1u);
    EXPECT_EQ(DebrisStack::_pStack()[0].first, EResourceType::PLASTIC);
    EXPECT_EQ(DebrisStack::_pDebrisObjs().size(), 1u);
    // The height of the remaining piece alone; leaving the banked wood in would give 1.5.
    EXPECT_FLOAT_EQ(stack->_pCurrentStackHeight(), 0.5f);

    player->SwitchBehaviour(EBehaviour::BOARD);
    h.Step(60);
    // Still 2 after a second run, so no unit from the first was credited twice.
    EXPECT_EQ(Amount(EResourceType::WOOD), 2);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 1);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 0);
}

TEST_F(DebrisStackTest, AnEmptyStackOrAnotherBehaviourBanksNothing) {
    StartGame({{1, 0}});
    MakeScreen();
    ShowScreen();
    MakeStack();
    // Switched on by hand, so that a boarding which hid the marker would be noticed.
    fullMarker->SetActive(true);
    player->SwitchBehaviour(EBehaviour::BOARD);
    EXPECT_TRUE(fullMarker->activeSelf()) << "an empty stack leaves the marker as it is";
    EXPECT_EQ(Flying(), 0);

    Gather({EResourceType::WOOD});
    for (EBehaviour other : {EBehaviour::WALK_BOAT, EBehaviour::DIVE, EBehaviour::SWIM, EBehaviour::JUMP})
        player->SwitchBehaviour(other);
    // One second, several times the 0.2 s between pieces, so a run started by mistake would show.
    h.Step(60);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(DebrisStack::NumItemsInStack(), 1);
    EXPECT_EQ(Amount(EResourceType::WOOD), 0);
}

TEST_F(DebrisStackTest, WithoutAGameScreenBankedUnitsAreCreditedAtOnce) {
    StartGame();
    MakeStack();
    Gather({EResourceType::WOOD, EResourceType::PLASTIC});
    player->SwitchBehaviour(EBehaviour::BOARD);
    EXPECT_EQ(Amount(EResourceType::WOOD), 1) << "the first type first";
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 0);
    // Twelve frames make 0.2 s, and one more is needed because counting starts in the next frame.
    h.Step(13);
    EXPECT_EQ(Amount(EResourceType::PLASTIC), 1);
}

}  // namespace
