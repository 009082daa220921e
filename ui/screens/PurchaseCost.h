#pragma once
// PurchaseCost: what a purchase costs (soft or hard currency, real money, or watching a
// rewarded video advert), and a helper that dresses a buy button for it: the button's images
// get the sprites of the cost's type, the cost label its text.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprite.h"

namespace VeskaEngine {

class PurchaseCost {
    KELMO_RECORD(PurchaseCost, "VeskaEngine.PurchaseCost")
public:
    static constexpr const char* LOG_TAG = "[PurchaseCost] ";

    enum class EType : std::int32_t {
        NULL_ = 0,
        SOFT_CURRENCY = 1,
        HARD_CURRENCY = 2,
        REAL_CURRENCY = 3,
        REWARD_VIDEO_AD = 4,
    };
    using Sprites = std::vector<platform::Ref<platform::UiSprite>>;

    /// The all-zero value (type NULL).
    static const PurchaseCost NULL_;

    EType _pType() const { return _type; }
    void _pType(EType value) { _type = value; }
    int _pHardSoftCurrencyAmount() const { return _hardSoftCurrencyAmount; }
    void _pHardSoftCurrencyAmount(int value) { _hardSoftCurrencyAmount = value; }
    const std::string& _pRealCurrencyPurchaseId() const { return _realCurrencyPurchaseId; }
    void _pRealCurrencyPurchaseId(std::string value) { _realCurrencyPurchaseId = std::move(value); }
    const std::string& _pRewardAdPlacementId() const { return _rewardAdPlacementId; }
    void _pRewardAdPlacementId(std::string value) { _rewardAdPlacementId = std::move(value); }

    /// Image i gets sprite i of the cost type's array (an empty sprite, also past the array's
    /// end or without an array, disables the image). The label shows the amount (soft, hard),
    /// `realCurrencyPriceText` (real money: the store's price text, which the caller has; without
    /// one the label is empty and a warning names the product), or `rvAdText` (advert); another
    /// type logs an error and empties the label.
    static void SetupPurchaseButtonHelper(
        const std::vector<platform::Ref<platform::UiImage>>& buttonImages,
        const std::map<EType, Sprites>* buttonSprites, const platform::Ref<platform::RichTextLabel>& costText,
        const PurchaseCost& cost, const std::optional<std::string>& rvAdText = std::nullopt,
        const std::optional<std::string>& realCurrencyPriceText = std::nullopt);

    /// "NULL", "SOFT:5", "HARD:5", "REAL:<product id>", "RVAD:<placement id>"; an unknown type
    /// throws ArgumentOutOfRangeError ("Unhandled type: ...").
    std::string ToString() const;

    static void Reflect(platform::TypeBuilder<PurchaseCost>& t);

    EType _type = EType::NULL_;
    int _hardSoftCurrencyAmount = 0;
    std::string _realCurrencyPurchaseId;
    std::string _rewardAdPlacementId;
};

}  // namespace VeskaEngine

KELMO_ENUM(VeskaEngine::PurchaseCost::EType, "VeskaEngine.PurchaseCost.EType",
           {{VeskaEngine::PurchaseCost::EType::NULL_, "NULL"},
            {VeskaEngine::PurchaseCost::EType::SOFT_CURRENCY, "SOFT_CURRENCY"},
            {VeskaEngine::PurchaseCost::EType::HARD_CURRENCY, "HARD_CURRENCY"},
            {VeskaEngine::PurchaseCost::EType::REAL_CURRENCY, "REAL_CURRENCY"},
            {VeskaEngine::PurchaseCost::EType::REWARD_VIDEO_AD, "REWARD_VIDEO_AD"}})
