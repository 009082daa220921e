#pragma once
// SoundFacadePool: a fixed set of sound-effect players, made once under the sound facade's
// object and reused for its lifetime. Free players sit on a stack (the highest-numbered one on
// top); players in use are listed in the order they were handed out. An exhausted pool may
// hand out, for a request of higher priority, the player in use of lowest priority below it
// (the earliest among equals), taken over without passing through the free stack.
//
// The pool is owned by the facade; its players are scene objects under the facade and live as
// long as it does. Construct it only once `SoundFacade::_pInstance()` is set.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/sound/SoundSource.h"
#include "ui/sound/SoundFacadePooledElement.h"

class SoundFacadePool {
public:
    /// `size` players named `nameIdentifier` + "SFXPool" + index, under the facade's object.
    SoundFacadePool(int size, const std::string& nameIdentifier);

    /// A free player, or one taken over from a lower priority (see above), or empty.
    platform::Ref<SoundFacadePooledElement> GetFreeElement(int priority);
    /// The first player in use playing the group `name`, or empty.
    platform::Ref<SoundFacadePooledElement> GetExistingElementByGroupName(const std::string& name) const;
    /// Frees a player in use (the order of the others is kept); nothing for any other.
    void ReturnToPool(const platform::Ref<SoundFacadePooledElement>& element);

    /// Steps the players in use, first to last. A player that completes leaves the list at once,
    /// and the one that moves into its place is stepped in the next frame.
    void UpdateUsedElements();
    /// Players in use follow their tracked transforms.
    void LateUpdateUsedElements();

    void StopAll();
    void StopAllByGroupName(const std::string& name);
    void StopAllByClipName(const std::string& clipName);
    void StopAllByTag(const std::string& tagName);
    void StopAllByTransform(const platform::Ref<platform::Transform>& tf);

    /// The source of the first player in use with that tag, or empty.
    platform::Ref<platform::SoundSource> FindActiveAudioSourceByTag(const std::string& tagName) const;
    /// Appends the sources of the players in use with that tag; with `shouldFlush` the list is
    /// cleared first, when a player is in use.
    void FindActiveAudioSourcesByTag(const std::string& tagName,
                                     std::vector<platform::Ref<platform::SoundSource>>& list,
                                     bool shouldFlush) const;
    /// The source of the first player in use playing a clip of that name, or empty.
    platform::Ref<platform::SoundSource> FindActiveAudioSource(const std::string& clipName) const;
    /// Clears the list (when a player is in use) and appends the sources playing a clip of that
    /// name.
    void FindActiveAudioSources(const std::string& clipName,
                                std::vector<platform::Ref<platform::SoundSource>>& list) const;
    /// The first player in use following `tf`; empty for an empty `tf`.
    platform::Ref<SoundFacadePooledElement> FindActiveAudioElementByTransform(
        const platform::Ref<platform::Transform>& tf) const;

    /// "Unused Elements\n", the free players' names (stack bottom to top), "\n\nUsed Elements\n"
    /// and the players in use in order, each name followed by "\n".
    std::string ReportPools();

    int _pPoolSize() const { return _poolSize; }
    /// The number of players in use.
    int _pUsedCount() const { return _usedElementHead + 1; }

private:
    static bool ClipNamed(const SoundFacadePooledElement& element, const std::string& clipName);
    template <class F>
    void ForEachUsed(F&& f) const {
        for (int i = 0; i <= _usedElementHead; ++i)
            f(*_poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])]);
    }

    std::vector<platform::Ref<SoundFacadePooledElement>> _poolElements;
    std::vector<int> _unusedElements;
    int _unusedElementHead = -1;
    std::vector<int> _usedElements;
    int _usedElementHead = -1;
    int _poolSize = 0;
    std::string _dummySB;
};
