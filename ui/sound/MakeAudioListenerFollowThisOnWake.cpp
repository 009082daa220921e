/*
 * Passes its own transform to the facade on wake, replacing whichever target was set before.
 */
#include "ui/sound/MakeAudioListenerFollowThisOnWake.h"

#include "platform/scene/SceneObject.h"
#include "ui/sound/SoundFacade.h"

KELMO_REGISTER_TYPE(MakeAudioListenerFollowThisOnWake)

void MakeAudioListenerFollowThisOnWake::OnWake() {
    SoundFacade::MakeAudioListenerTrackTransform(platform::Ref<platform::Transform>(transform()));
}
