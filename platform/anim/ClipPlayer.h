#pragma once
// ClipPlayer: plain clip playback for props (a gun that fires, a door that swings): the object's
// clips are designer data, one is played at a time by name, and it advances by scaled time in
// the animation phase while the player is enabled on an object active in the hierarchy.
//
// `Play(name)` starts a clip from its start (the one playing stops); a clip that does not loop
// stops in the frame its end is reached, at normalised time 1; a looping one plays until
// `Stop` or another `Play`. The clip's events are called as a StateAnimator calls them (see
// AnimClip.h). Disabling or deactivating pauses playback where it is. An unknown clip name
// logs a warning and changes nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class ClipPlayer : public Component {
    KELMO_OBJECT(ClipPlayer, Component, "platform.ClipPlayer")
public:
    ClipPlayer() = default;

    const std::vector<AnimClip>& clips() const { return clips_; }
    /// Replaces the clips (each checked as AnimClip::Check says); stops playback.
    void SetClips(std::vector<AnimClip> clips);

    /// Starts the clip of that name from its start; false (with a warning) when there is none.
    bool Play(std::string_view name);
    /// Starts the first clip; false (with a warning) when there are none.
    bool Play();
    /// Stops playback where it is.
    void Stop();

    bool isPlaying() const { return playing_; }
    /// The clip playing or played last; empty before the first `Play`.
    const std::string& clipName() const;
    /// The length of that clip in seconds (0 before the first `Play`).
    float clipLength() const;
    /// The length of the named clip; 0 with a warning when there is none.
    float ClipLength(std::string_view name) const;
    /// Playback time as a fraction of the clip's length; the whole part counts the passes of a
    /// looping clip; 1 once a clip that does not loop has ended.
    float normalizedTime() const;

    /// Advances playback by `deltaTime` seconds; the animation phase calls it.
    void Advance(float deltaTime);

    static void Reflect(TypeBuilder<ClipPlayer>& t) { t.Field("clips", &ClipPlayer::clips_, kSerialized); }

protected:
    void OnWake() override;

private:
    int FindClip(std::string_view name) const;
    void CheckClips();

    std::vector<AnimClip> clips_;
    bool checked_ = false;
    int current_ = -1;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
    // Counts Play, Stop and SetClips, so an event that calls one ends the walk of the clip.
    std::uint64_t playSerial_ = 0;
};

}  // namespace platform
