#include "game/hud/ScreenGame.h"

KELMO_REGISTER_TYPE(ScreenGame)

void ScreenGame::Reflect(platform::TypeBuilder<ScreenGame>& t) {
    t.Field("_tooFarText", &ScreenGame::_tooFarText, platform::kSerialized);
}

void ScreenGame::ToggleTooFarText(bool isActive) {
    if (_tooFarText)
        _tooFarText->SetActive(isActive);
}
