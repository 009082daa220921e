#pragma once
// FishData: the designer record of one fish type: its name and icon, the coins the merchant pays
// for one, and its weight in a level's weighted catch (a relative weight, not a fraction of 1).
// Read-only at run time.

#include <string>

#include "game/world/GameDefines.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/ui/UiSprite.h"

class FishData : public platform::DataAsset {
    KELMO_OBJECT(FishData, platform::DataAsset, "FishData")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[FishData] ";

    FishData() = default;

    GameDefines::EFishType _pType() const { return _type; }
    const std::string& _pName() const { return _name; }
    const platform::Ref<platform::UiSprite>& _pIcon() const { return _icon; }
    double _pSellPrice() const { return _sellPrice; }
    float _pCatchProbability() const { return _catchProbability; }

    static void Reflect(platform::TypeBuilder<FishData>& t);

    // Designer fields.
    GameDefines::EFishType _type = GameDefines::EFishType::CLOWNFISH;
    std::string _name;
    platform::Ref<platform::UiSprite> _icon;
    double _sellPrice = 0.0;
    float _catchProbability = 0.0f;
};
