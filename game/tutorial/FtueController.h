#pragma once
// FtueController: the first-time tutorial of the game scene. So far it carries what the game
// manager reads of it: the current stage, shared by the whole game.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class FtueController : public platform::Component {
    KELMO_OBJECT(FtueController, platform::Component, "FtueController")
public:
    /// The stages, in the only order the tutorial moves through them.
    enum class EStage { GATHER_RESOURCES = 0, UNLOCK_ROD = 1, FISH = 2, SELL_FISH = 3, COMPLETE = 4 };

    FtueController() = default;

    static EStage _pStage() { return _stage; }
    /// The tutorial still runs: the stage is not COMPLETE.
    static bool _pIsActive() { return _stage != EStage::COMPLETE; }

    /// The current stage (the tutorial sets it as it advances).
    static inline EStage _stage = EStage::GATHER_RESOURCES;
};
