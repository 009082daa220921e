/*
 * Keeps the lists of active sources and listeners and moves the sources' playback on once per
 * audio step. Adding and removing share one helper that also drops references whose object is
 * gone, so the lists prune themselves in use. Order matters: sources advance in it, and the first
 * live listener is the one that hears.
 */
#include "platform/sound/SoundSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/sound/SoundListener.h"
#include "platform/sound/SoundSource.h"

namespace platform {

namespace {
SoundSystem* g_installed = nullptr;

template <class T>
void Remove(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == &item || !r; });
}
}  // namespace

SoundSystem* SoundSystem::TryCurrent() {
    return g_installed;
}

void SoundSystem::Install(SoundSystem* system) {
    g_installed = system;
}

void SoundSystem::AddSource(SoundSource& source) {
    // Taking the source out first keeps it from being listed, and so advanced, twice; a source
    // added again moves to the end.
    Remove(sources_, source);
    sources_.emplace_back(&source);
}

void SoundSystem::RemoveSource(SoundSource& source) {
    Remove(sources_, source);
}

void SoundSystem::AddListener(SoundListener& listener) {
    // Must precede the check below: it clears dead entries, so `front()` is live, and a listener
    // added again draws no warning about itself.
    Remove(listeners_, listener);
    if (!listeners_.empty()) {
        Log::Warning("Two sound listeners are active, " + listeners_.front()->sceneObject().name() + " and " +
                         listener.sceneObject().name() + "; sound is heard at " +
                         listeners_.front()->sceneObject().name() + " only",
                     &listener);
    }
    listeners_.emplace_back(&listener);
}

void SoundSystem::RemoveListener(SoundListener& listener) {
    Remove(listeners_, listener);
}

Ref<SoundListener> SoundSystem::currentListener() const {
    for (const Ref<SoundListener>& l : listeners_) {
        if (l)
            return l;
    }
    return {};
}

void SoundSystem::Advance(double seconds) {
    // By index, compacting dead entries in place: the warm step allocates nothing.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        SoundSource* source = sources_[i].Get();
        if (!source)
            continue;
        source->Advance(seconds);
        // With the middle one of three entries dead, the third moves to index 1 and the list
        // shrinks to two, its order kept.
        sources_[kept++] = sources_[i];
    }
    sources_.resize(kept);
}

std::size_t SoundSystem::activeSourceCount() const {
    return static_cast<std::size_t>(std::count_if(
        sources_.begin(), sources_.end(), [](const Ref<SoundSource>& r) { return static_cast<bool>(r); }));
}

}  // namespace platform
