/*
 * Turns a purchase cost into button images, label text and a short tagged string. The button
 * helper first sets the images from the sprite list filed under the cost's type, then picks the
 * label text by that same type; the two steps are independent, and either may have nothing to
 * dress. An unexpected type is handled in two ways: the helper logs it and goes on, while ToString
 * throws.
 */
#include "ui/screens/PurchaseCost.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/text/NumberText.h"

namespace VeskaEngine {

namespace {
// Falls back to the number when the enum has no name for the value, so a type of 7 still appears
// in a message as "7".
std::string TypeName(PurchaseCost::EType type) {
    const auto value = static_cast<std::int64_t>(type);
    const std::string_view name = platform::EnumTraits<PurchaseCost::EType>::Info().NameOf(value);
    return name.empty() ? platform::ToText(value) : std::string(name);
}
}  // namespace

const PurchaseCost PurchaseCost::NULL_{};

void PurchaseCost::Reflect(platform::TypeBuilder<PurchaseCost>& t) {
    t.Field("_type", &PurchaseCost::_type, platform::kSerialized);
    t.Field("_hardSoftCurrencyAmount", &PurchaseCost::_hardSoftCurrencyAmount, platform::kSerialized);
    t.Field("_realCurrencyPurchaseId", &PurchaseCost::_realCurrencyPurchaseId, platform::kSerialized);
    t.Field("_rewardAdPlacementId", &PurchaseCost::_rewardAdPlacementId, platform::kSerialized);
}

void PurchaseCost::SetupPurchaseButtonHelper(
    const std::vector<platform::Ref<platform::UiImage>>& buttonImages,
    const std::map<EType, Sprites>* buttonSprites, const platform::Ref<platform::RichTextLabel>& costText,
    const PurchaseCost& cost, const std::optional<std::string>& rvAdText,
    const std::optional<std::string>& realCurrencyPriceText) {
    if (!buttonImages.empty()) {
        const Sprites* sprites = nullptr;
        // A missing map and a type without an entry both leave this null, and the loop then clears
        // and disables the images.
        if (buttonSprites) {
            auto it = buttonSprites->find(cost._type);
            if (it != buttonSprites->end())
                sprites = &it->second;
        }
        // With two images and one sprite, image 0 shows the sprite and image 1 is cleared and
        // disabled, so no picture of an earlier cost stays behind.
        for (std::size_t i = 0; i < buttonImages.size(); ++i) {
            const platform::Ref<platform::UiImage>& image = buttonImages[i];
            if (!image)
                continue;
            // A missing entry counts as an empty sprite rather than reading past the array.
            platform::Ref<platform::UiSprite> sprite;
            if (sprites && i < sprites->size())
                sprite = (*sprites)[i];
            image->SetSprite(sprite);
            image->SetEnabled(static_cast<bool>(sprite));
        }
    }
    std::string text;
    switch (cost._type) {
        case EType::SOFT_CURRENCY:
        case EType::HARD_CURRENCY:
            text = platform::ToText(cost._hardSoftCurrencyAmount);
            break;
        case EType::REAL_CURRENCY:
            if (realCurrencyPriceText) {
                text = *realCurrencyPriceText;
            } else {
                platform::Log::Warning(std::string(LOG_TAG) +
                                       "SetupPurchaseButtonHelper: No price text for " +
                                       cost._realCurrencyPurchaseId);
            }
            break;
        case EType::REWARD_VIDEO_AD:
            text = rvAdText.value_or("");
            break;
        // NULL_ lands here too: a cost whose type was never set is logged as an error and leaves
        // the label empty.
        default:
            platform::Log::Error(std::string(LOG_TAG) +
                                 "SetupPurchaseButtonHelper: Unexpected cost type: " + TypeName(cost._type));
            break;
    }
    if (costText)
        costText->SetText(text);
}

std::string PurchaseCost::ToString() const {
    switch (_type) {
        case EType::NULL_:
            return "NULL";
        case EType::SOFT_CURRENCY:
            return "SOFT:" + platform::ToText(_hardSoftCurrencyAmount);
        case EType::HARD_CURRENCY:
            return "HARD:" + platform::ToText(_hardSoftCurrencyAmount);
        case EType::REAL_CURRENCY:
            return "REAL:" + _realCurrencyPurchaseId;
        case EType::REWARD_VIDEO_AD:
            return "RVAD:" + _rewardAdPlacementId;
    }
    // Every named type returns above, so only a value outside the enum gets here, for example one
    // cast from a number.
    throw platform::ArgumentOutOfRangeError("_type", "Unhandled type: " + TypeName(_type));
}

}  // namespace VeskaEngine
