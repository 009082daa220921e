#pragma once
// SurviveSceneLoads: on wake, marks its scene object (the root of its hierarchy) to survive
// scene loads.

#include "platform/scene/Component.h"

class SurviveSceneLoads : public platform::Component {
    KELMO_OBJECT(SurviveSceneLoads, platform::Component, "SurviveSceneLoads")
protected:
    void OnWake() override;
};
