#pragma once
// ScreenOverlayCabin: the cabin's popup that sells hull and carry capacity levels for coins. Each
// capacity shows the next level's price and the gain it brings ("<color=green>+{0}</color>"); at
// the last level of its table its button is hidden and its text reads the capacity and a blank.
// Each frame a button is interactable exactly when the balance covers its price (price text white,
// else red). A purchase deducts the coins at once and refreshes the texts in the same call; with
// too few coins, or at the last level (the button is only hidden on the next frame), a click does
// nothing.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiButton.h"
#include "ui/screens/ScreenBase.h"

class ScreenOverlayCabin : public ScreenBase<ScreenOverlayCabin> {
    KELMO_OBJECT(ScreenOverlayCabin, ScreenBase<ScreenOverlayCabin>, "ScreenOverlayCabin")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenOverlayCabin] ";

    ScreenOverlayCabin() = default;

    void OnBtnPurchaseHullCapacity();
    void OnBtnPurchaseCarryCapacity();
    void OnBtnClose();

    double _pHullCost() const { return _hullCost; }
    double _pCarryCost() const { return _carryCost; }

    static void Reflect(platform::TypeBuilder<ScreenOverlayCabin>& t);

    // Designer fields.
    platform::Ref<platform::UiButton> _btnHullCapacity;
    platform::Ref<platform::UiButton> _btnCarryCapacity;
    platform::Ref<platform::RichTextLabel> _hullCostText;
    platform::Ref<platform::RichTextLabel> _carryCostText;
    platform::Ref<platform::RichTextLabel> _hullCapacityText;
    platform::Ref<platform::RichTextLabel> _carryCapacityText;

protected:
    void OnShowScreen() override;
    void OnFrame() override;

private:
    void SetCosts();
    void SetCapacity();

    double _hullCost = 0.0;
    double _carryCost = 0.0;
};
