/*
 * Plays one clip at a time from a list and fires its events as time passes. Play selects a clip
 * and rewinds it, and the animation system, joined in OnWake, then calls Advance each frame. Play,
 * Stop and SetClips each raise playSerial_, which is how Advance notices that an event method has
 * changed the playback under it.
 */
#include "platform/anim/ClipPlayer.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void ClipPlayer::CheckClips() {
    checked_ = true;
    for (std::size_t i = 0; i < clips_.size(); ++i)
        clips_[i].Check("ClipPlayer of '" + name() + "': clips[" + std::to_string(i) + "]");
}

void ClipPlayer::SetClips(std::vector<AnimClip> clips) {
    clips_ = std::move(clips);
    CheckClips();
    current_ = -1;
    time_ = 0;
    playing_ = false;
    ++playSerial_;
}

int ClipPlayer::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool ClipPlayer::Play(std::string_view clip) {
    // Play may be called before OnWake has run, so the clips are checked by whichever comes first.
    if (!checked_)
        CheckClips();
    const int index = FindClip(clip);
    if (index < 0) {
        Log::Warning("ClipPlayer of '" + name() + "': no clip \"" + std::string(clip) + "\"", this);
        return false;
    }
    current_ = index;
    time_ = 0;
    playing_ = true;
    // Lets the next Advance include its start time; otherwise an event at time 0 would be skipped.
    fresh_ = true;
    ++playSerial_;
    return true;
}

bool ClipPlayer::Play() {
    if (clips_.empty()) {
        Log::Warning("ClipPlayer of '" + name() + "': there is no clip to play", this);
        return false;
    }
    return Play(clips_.front().name);
}

// Keeps the current clip and its time, so clipName and normalizedTime still answer for the stopped
// clip.
void ClipPlayer::Stop() {
    playing_ = false;
    ++playSerial_;
}

const std::string& ClipPlayer::clipName() const {
    static const std::string kNone;
    return current_ < 0 ? kNone : clips_[static_cast<std::size_t>(current_)].name;
}

float ClipPlayer::clipLength() const {
    return current_ < 0 ? 0.0f : clips_[static_cast<std::size_t>(current_)].length;
}

float ClipPlayer::ClipLength(std::string_view clip) const {
    const int index = FindClip(clip);
    if (index < 0) {
        Log::Warning("ClipPlayer of '" + name() + "': no clip \"" + std::string(clip) + "\"", this);
        return 0.0f;
    }
    return clips_[static_cast<std::size_t>(index)].length;
}

float ClipPlayer::normalizedTime() const {
    if (current_ < 0)
        return 0.0f;
    return static_cast<float>(clips_[static_cast<std::size_t>(current_)].NormalizedTime(time_));
}

void ClipPlayer::Advance(float deltaTime) {
    if (!playing_ || current_ < 0)
        return;
    const int playing = current_;
    const AnimClip& clip = clips_[static_cast<std::size_t>(playing)];
    const double from = time_;
    double to = time_ + static_cast<double>(deltaTime);
    // A clip of length 1 at 0.9 advanced by 0.3 stops at exactly 1, so an event at 1 still fires.
    // A looping clip is not clamped: its time keeps growing across passes.
    const bool ends = !clip.loop && to >= static_cast<double>(clip.length);
    if (ends)
        to = clip.length;
    // Time and flags are stored before any event fires, so a method that calls Play or Stop has
    // the last word.
    time_ = to;
    const bool includeStart = fresh_;
    fresh_ = false;
    if (ends)
        playing_ = false;
    // An event may play another clip or stop this one: the walk ends there.
    const std::uint64_t before = playSerial_;
    clip.FireEvents(sceneObject(), from, to, includeStart,
                    [&] { return IsAlive() && playSerial_ == before && isActiveAndEnabled(); });
}

void ClipPlayer::OnWake() {
    if (!checked_)
        CheckClips();
    if (AnimationSystem* system = AnimationSystem::TryCurrent())
        system->Add(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::ClipPlayer)
