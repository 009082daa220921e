/*
 * Hands out a fixed set of sound players, built once up front and reused. Two index arrays, each
 * with a head marking its last valid slot, split the players into unused and used: GetFreeElement
 * moves an index from the first to the second, and ReturnToPool moves it back. When none is
 * unused, a request may take over a used player of lower priority. The updates, stops and searches
 * walk only the used part, so a player stays visible to them until it is returned.
 */
#include "ui/sound/SoundFacadePool.h"

#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"
#include "ui/sound/SoundFacade.h"

using platform::Ref;
using platform::SoundSource;

// The facade's instance must be set before a pool is built, since the players are created under
// its transform. A negative size counts as 0, which leaves the unused head at -1, so requests get
// an empty reference.
SoundFacadePool::SoundFacadePool(int size, const std::string& nameIdentifier)
    : _poolSize(size < 0 ? 0 : size) {
    const auto count = static_cast<std::size_t>(_poolSize);
    _poolElements.reserve(count);
    _unusedElements.resize(count);
    _usedElements.assign(count, -1);
    Ref<platform::Transform> parent(SoundFacade::_pInstance()->transform());
    for (int i = 0; i < _poolSize; ++i) {
        _dummySB = nameIdentifier;
        _dummySB += "SFXPool";
        _dummySB += platform::ToText(i);
        Ref<platform::SceneObject> object = platform::SceneObject::Create(_dummySB, parent);
        Ref<SoundFacadePooledElement> element = object->AddComponent<SoundFacadePooledElement>();
        element->_pAudioSource(object->AddComponent<SoundSource>());
        _poolElements.push_back(element);
        _unusedElements[static_cast<std::size_t>(i)] = i;
    }
    _unusedElementHead = _poolSize - 1;
}

// Unused indices form a stack: a fresh pool of 3 holds 0, 1, 2 with its head at 2, so player 2
// goes out first. The two heads move in opposite directions, which keeps each index in exactly one
// list.
Ref<SoundFacadePooledElement> SoundFacadePool::GetFreeElement(int priority) {
    if (_unusedElementHead >= 0) {
        const int index = _unusedElements[static_cast<std::size_t>(_unusedElementHead--)];
        _usedElements[static_cast<std::size_t>(++_usedElementHead)] = index;
        return _poolElements[static_cast<std::size_t>(index)];
    }
    if (_usedElementHead < 0)
        return {};
    // Finds the lowest priority strictly below the request, the earliest slot winning a tie. For a
    // request of 5 against used priorities 7, 3, 1, 1, the threshold drops from 5 to 3 to 1 and
    // the third player is chosen. Players of equal priority are never taken over.
    int threshold = priority;
    int candidate = -1;
    for (int i = 0; i <= _usedElementHead; ++i) {
        const int index = _usedElements[static_cast<std::size_t>(i)];
        const int elementPriority = _poolElements[static_cast<std::size_t>(index)]->_pPriority();
        if (elementPriority < threshold) {
            candidate = index;
            threshold = elementPriority;
        }
    }
    if (candidate < 0)
        return {};
    // The player keeps its slot in the used list, so neither head moves. OnHijack runs before the
    // caller receives the player, ahead of any new set-up.
    Ref<SoundFacadePooledElement> element = _poolElements[static_cast<std::size_t>(candidate)];
    element->OnHijack();
    return element;
}

Ref<SoundFacadePooledElement> SoundFacadePool::GetExistingElementByGroupName(const std::string& name) const {
    for (int i = 0; i <= _usedElementHead; ++i) {
        const auto& element =
            _poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])];
        // The effect info can be empty on a used player, so it is tested before its name is read.
        const auto& info = element->_pSoundEffectInfo();
        if (info && info->soundGroupName == name)
            return element;
    }
    return {};
}

// Searches only the used list, so returning a player that is already back does nothing and cannot
// put its index on the unused stack twice.
void SoundFacadePool::ReturnToPool(const Ref<SoundFacadePooledElement>& element) {
    for (int i = 0; i <= _usedElementHead; ++i) {
        const int index = _usedElements[static_cast<std::size_t>(i)];
        if (_poolElements[static_cast<std::size_t>(index)] != element)
            continue;
        // Closes the gap while keeping the order of the rest, on which the searches and the
        // tie-break depend. Returning player 2 from 4, 2, 7 leaves 4, 7, -1 and puts 2 on top of
        // the unused stack, to be handed out next.
        for (int j = i; j < _usedElementHead; ++j)
            _usedElements[static_cast<std::size_t>(j)] = _usedElements[static_cast<std::size_t>(j + 1)];
        _usedElements[static_cast<std::size_t>(_usedElementHead)] = -1;
        --_usedElementHead;
        _unusedElements[static_cast<std::size_t>(++_unusedElementHead)] = index;
        return;
    }
}

void SoundFacadePool::UpdateUsedElements() {
    for (int i = 0; i <= _usedElementHead; ++i)
        _poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])]->UpdateElement();
}

void SoundFacadePool::LateUpdateUsedElements() {
    ForEachUsed([](SoundFacadePooledElement& e) { e.LateUpdateElement(); });
}

// Stopping does not shorten the used list here; a player leaves it only through ReturnToPool.
void SoundFacadePool::StopAll() {
    ForEachUsed([](SoundFacadePooledElement& e) { e.Stop(); });
}

void SoundFacadePool::StopAllByGroupName(const std::string& name) {
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (e._pSoundEffectInfo() && e._pSoundEffectInfo()->soundGroupName == name)
            e.Stop();
    });
}

// A player without a source or a clip matches no name, not even an empty one.
bool SoundFacadePool::ClipNamed(const SoundFacadePooledElement& element, const std::string& clipName) {
    const auto& source = element._pAudioSource();
    if (!source)
        return false;
    const Ref<platform::SoundClip> clip = source->clip();
    return clip && clip->name() == clipName;
}

void SoundFacadePool::StopAllByClipName(const std::string& clipName) {
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (ClipNamed(e, clipName))
            e.Stop();
    });
}

void SoundFacadePool::StopAllByTag(const std::string& tagName) {
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (e._pTag() == tagName)
            e.Stop();
    });
}

void SoundFacadePool::StopAllByTransform(const Ref<platform::Transform>& tf) {
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (e._pTrackableTransform() == tf)
            e.Stop();
    });
}

Ref<SoundSource> SoundFacadePool::FindActiveAudioSourceByTag(const std::string& tagName) const {
    for (int i = 0; i <= _usedElementHead; ++i) {
        const auto& e = *_poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])];
        if (e._pTag() == tagName)
            return e._pAudioSource();
    }
    return {};
}

// With `shouldFlush` false the matches are appended, so one list can gather the results of several
// pools.
void SoundFacadePool::FindActiveAudioSourcesByTag(const std::string& tagName,
                                                  std::vector<Ref<SoundSource>>& list,
                                                  bool shouldFlush) const {
    if (_usedElementHead < 0)
        return;
    if (shouldFlush)
        list.clear();
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (e._pTag() == tagName)
            list.push_back(e._pAudioSource());
    });
}

Ref<SoundSource> SoundFacadePool::FindActiveAudioSource(const std::string& clipName) const {
    for (int i = 0; i <= _usedElementHead; ++i) {
        const auto& e = *_poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])];
        if (ClipNamed(e, clipName))
            return e._pAudioSource();
    }
    return {};
}

void SoundFacadePool::FindActiveAudioSources(const std::string& clipName,
                                             std::vector<Ref<SoundSource>>& list) const {
    if (_usedElementHead < 0)
        return;
    list.clear();
    ForEachUsed([&](SoundFacadePooledElement& e) {
        if (ClipNamed(e, clipName))
            list.push_back(e._pAudioSource());
    });
}

Ref<SoundFacadePooledElement> SoundFacadePool::FindActiveAudioElementByTransform(
    const Ref<platform::Transform>& tf) const {
    // An empty transform is refused, as it could otherwise match a player that follows nothing.
    if (!tf.IsSet())
        return {};
    for (int i = 0; i <= _usedElementHead; ++i) {
        const auto& e = _poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(i)])];
        if (e->_pTrackableTransform() == tf)
            return e;
    }
    return {};
}

// Reuses the text buffer that the constructor builds names in, so each call starts it afresh.
// Unused players are listed from the bottom of the stack, which makes the last of them the next to
// be handed out.
std::string SoundFacadePool::ReportPools() {
    _dummySB = "Unused Elements\n";
    for (int i = 0; i <= _unusedElementHead; ++i) {
        _dummySB += _poolElements[static_cast<std::size_t>(_unusedElements[static_cast<std::size_t>(i)])]
                        ->sceneObject()
                        .name();
        _dummySB += "\n";
    }
    _dummySB += "\n\nUsed Elements\n";
    ForEachUsed([&](SoundFacadePooledElement& e) {
        _dummySB += e.sceneObject().name();
        _dummySB += "\n";
    });
    return _dummySB;
}
