// The merchant's coins with the game screen up: each sold fish is paid when its coin icon lands
// on the counter, not when the fish leaves the hull.

#include <gtest/gtest.h>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "platform/core/Time.h"
#include "tests/game/gathering/GatheringTestTypes.h"

using namespace platform;
using EFishType = GameDefines::EFishType;

namespace {

constexpr int kFramesPerSecond = 60;

class MerchantCoinsTest : public kelmo::test::GatheringTest {};

TEST_F(MerchantCoinsTest, EachCoinIsCreditedAsItsIconLands) {
    StartGame({{5, 0}}, [&] {
        auto tuna = DataAsset::Create<FishData>();
        tuna->_type = EFishType::TUNA;
        tuna->_sellPrice = 5;
        level->_fishData = {tuna};
        RunJob<CurrencyController>("Currency");
    });
    MakeScreen(4);
    InventoryController::AddFish(EFishType::TUNA, 2);
    auto root = SceneObject::Create("Merchant");
    auto visual = SceneObject::Create("Visual", Ref<Transform>(&root->transform()));
    auto merchant =
        root->AddComponent<Merchant>([&](Merchant& m) { m._visual = Ref<Transform>(&visual->transform()); });
    h.Step();

    const double start = CurrencyController::_pCoins();
    std::vector<float> creditedAt;
    CurrencyController::_OnCoinValueChanged().Subscribe(
        Delegate<void()>::Keyed(11, [&] { creditedAt.push_back(Time::time()); }));
    const float soldAt = Time::time();
    merchant->PurchaseFish(Delegate<void()>::Keyed(1, [] {}));
    // The first fish has left the hull; its coin is still on its way.
    EXPECT_EQ(InventoryController::GetNumFish(), 1);
    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), start);
    h.Step(kFramesPerSecond / 4);
    EXPECT_EQ(InventoryController::GetNumFish(), 0) << "both fish have left";
    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), start) << "no coin has landed yet";
    h.Step(3 * kFramesPerSecond);
    CurrencyController::_OnCoinValueChanged().Unsubscribe(Delegate<void()>::Keyed(11, [] {}));

    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), start + 10);
    ASSERT_EQ(creditedAt.size(), 2u);
    // A flight at speed 1.5 takes about 1 / 1.5 s; the second coin left 0.2 s after the first.
    EXPECT_NEAR(creditedAt[0] - soldAt, 1.0f / 1.5f, 0.15f);
    EXPECT_NEAR(creditedAt[1] - creditedAt[0], 0.2f, 3.0f / kFramesPerSecond);
}

}  // namespace
