#pragma once
// MakeAudioListenerFollowThisOnWake: on wake, makes the sound facade's listener follow this
// object's transform (the follow target is static, so the facade need not exist yet).

#include "platform/scene/Component.h"

class MakeAudioListenerFollowThisOnWake : public platform::Component {
    KELMO_OBJECT(MakeAudioListenerFollowThisOnWake, platform::Component, "MakeAudioListenerFollowThisOnWake")
public:
    MakeAudioListenerFollowThisOnWake() = default;

protected:
    void OnWake() override;
};
