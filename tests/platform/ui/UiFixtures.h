#pragma once
// Small builders for canvas UI tests: a scripted touch source, canvases and rect objects.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInputModule.h"

namespace kelmo::test {

/// Feeds the touches queued per frame (one list per frame; an empty frame has no touch) and
/// counts the reads.
class ScriptedTouches : public platform::InputSource {
    KELMO_OBJECT(ScriptedTouches, platform::InputSource, "ScriptedTouches")
public:
    std::deque<std::vector<platform::TouchRecord>> frames;
    mutable std::vector<platform::TouchRecord> current;
    mutable int countReads = 0;
    mutable int touchReads = 0;

    int touchCount() const override {
        ++countReads;
        ScriptedTouches& self = const_cast<ScriptedTouches&>(*this);
        current.clear();
        if (!self.frames.empty()) {
            current = self.frames.front();
            self.frames.pop_front();
        }
        return static_cast<int>(current.size());
    }
    platform::TouchRecord GetTouch(int index) const override {
        ++touchReads;
        return current.at(static_cast<std::size_t>(index));
    }

    static platform::TouchRecord Touch(platform::Vector2 at, platform::TouchPhase phase, int finger = 1) {
        return {finger, at, {}, phase, 1};
    }
    /// A press at `at` and its release there the frame after.
    void Tap(platform::Vector2 at, int finger = 1) {
        frames.push_back({Touch(at, platform::TouchPhase::Began, finger)});
        frames.push_back({Touch(at, platform::TouchPhase::Ended, finger)});
    }
};

/// An event system with an input module reading a scripted source.
inline platform::Ref<ScriptedTouches> MakeEventSystem(const std::string& name = "EventSystem") {
    auto object = platform::SceneObject::Create(name);
    object->AddComponent<platform::UiEventSystem>();
    auto module = object->AddComponent<platform::UiInputModule>();
    auto source = object->AddComponent<ScriptedTouches>();
    module->SetInputOverride(source);
    return source;
}

inline platform::Ref<platform::Canvas> MakeCanvas(const std::string& name,
                                                  const std::function<void(platform::Canvas&)>& init = {}) {
    auto object = platform::SceneObject::Create(name);
    object->AddComponent<platform::RectTransform>();
    return object->AddComponent<platform::Canvas>(init);
}

/// A child rect at `position` (anchored at its parent's centre) of `size`.
inline platform::Ref<platform::RectTransform> MakeRect(const std::string& name, platform::Component& parent,
                                                       platform::Vector2 position, platform::Vector2 size) {
    auto object =
        platform::SceneObject::Create(name, platform::Ref<platform::Transform>(&parent.transform()));
    auto rt = object->AddComponent<platform::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

/// The same with an image, a hit target.
inline platform::Ref<platform::UiImage> MakeImage(const std::string& name, platform::Component& parent,
                                                  platform::Vector2 position, platform::Vector2 size) {
    auto rt = MakeRect(name, parent, position, size);
    return rt->sceneObject().AddComponent<platform::UiImage>();
}

}  // namespace kelmo::test
