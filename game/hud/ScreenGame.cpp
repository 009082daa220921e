/*
 * Toggles a hint object and completes coin moves without a flight.
 */
#include "game/hud/ScreenGame.h"

KELMO_REGISTER_TYPE(ScreenGame)

void ScreenGame::Reflect(platform::TypeBuilder<ScreenGame>& t) {
    t.Field("_tooFarText", &ScreenGame::_tooFarText, platform::kSerialized);
}

void ScreenGame::ToggleTooFarText(bool isActive) {
    if (_tooFarText)
        _tooFarText->SetActive(isActive);
}

void ScreenGame::MoveCoin(std::optional<platform::Vector3> startPos, std::optional<platform::Vector3> endPos,
                          float speed, UIMover::EMoveType moverType, platform::Delegate<void()> onComplete) {
    (void)startPos;
    (void)endPos;
    (void)speed;
    (void)moverType;
    // A callable delegate runs before MoveCoin returns, so callers must have their state ready
    // before the call. An empty one is skipped.
    if (onComplete.IsCallable())
        onComplete();
}
