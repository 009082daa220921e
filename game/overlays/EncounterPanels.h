#pragma once
// The encounter overlay's three panels. Each button handler asks the game manager for the choice
// and then ends the encounter overlay's flow. The sunken boat's panel offers saving the survivor
// while the crew has room and ignoring the wreck once it is full.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class UIMerchant : public platform::Component {
    KELMO_OBJECT(UIMerchant, platform::Component, "UIMerchant")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[UIMerchant] ";
    void OnBtnSell();
    void OnBtnIgnore();
    static void Reflect(platform::TypeBuilder<UIMerchant>& t);
};

class UIGarbageIsland : public platform::Component {
    KELMO_OBJECT(UIGarbageIsland, platform::Component, "UIGarbageIsland")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[UIGarbageIsland] ";
    void OnBtnTake();
    void OnBtnIgnore();
    static void Reflect(platform::TypeBuilder<UIGarbageIsland>& t);
};

class UISunkenBoat : public platform::Component {
    KELMO_OBJECT(UISunkenBoat, platform::Component, "UISunkenBoat")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[UISunkenBoat] ";
    void OnBtnSave();
    void OnBtnRob();
    void OnBtnIgnore();
    static void Reflect(platform::TypeBuilder<UISunkenBoat>& t);

    // Designer fields.
    platform::Ref<platform::SceneObject> _saveBtn;
    platform::Ref<platform::SceneObject> _ignoreBtn;

protected:
    void OnEnable() override;
};
