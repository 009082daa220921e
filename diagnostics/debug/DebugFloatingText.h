#pragma once
// DebugFloatingText: a world-space text label that faces its camera, drawn for one frame by
// `Draw` from the pool DebugFloatingTextPool (template resource "DebugFloatingText"). A caller
// draws it again every frame it should stay on screen.
//
// A label is turned towards its camera when its camera changes and late in every frame: it
// looks along the camera's forward direction with the camera's up as up, so it lies parallel
// to the screen and reads upright. A label without a text component accepts text and colour
// silently.

#include <string>

#include "diagnostics/debug/DebugRenderPrefabPool.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichTextLabel.h"

class DebugFloatingText;

class DebugFloatingTextPool final
    : public VeskaEngine::DebugRenderPrefabPool<DebugFloatingTextPool, DebugFloatingText> {
    using Base = VeskaEngine::DebugRenderPrefabPool<DebugFloatingTextPool, DebugFloatingText>;
    KELMO_OBJECT(DebugFloatingTextPool, Base, "DebugFloatingTextPool")
public:
    static constexpr const char* LOG_TAG = "[DebugFloatingTextPool] ";
    static constexpr const char* PREFAB_NAME = "DebugFloatingText";

    /// The resource "DebugFloatingText" as a template; empty when there is none.
    platform::Ref<platform::SceneObject> _pPrefab() const override;
};

class DebugFloatingText final : public platform::Component {
    KELMO_OBJECT(DebugFloatingText, platform::Component, "DebugFloatingText")
public:
    static constexpr const char* LOG_TAG = "[DebugFloatingText] ";

    /// Designer-set; may be missing.
    platform::Ref<platform::RichTextLabel> _uiText;

    /// Shows `text` at `position` for this frame, moved by `camSpaceOffset` in the camera's
    /// axes and scale when a camera is given (without one the offset is ignored and the label
    /// keeps the template's rotation). Nothing when the pool yields no instance.
    static void Draw(platform::Vector3 position, platform::Vector3 camSpaceOffset, const std::string& text,
                     platform::Color colour, const platform::Ref<platform::Transform>& cameraTrans);

    void SetText(const std::string& newText);
    void SetColour(platform::Color newColour);
    /// Stores the camera and faces it, when it differs from the current one.
    void SetCamera(const platform::Ref<platform::Transform>& newCameraTrans);
    void FaceCamera();

    const platform::Ref<platform::Transform>& _pCameraTrans() const { return _cameraTrans; }

    static void Reflect(platform::TypeBuilder<DebugFloatingText>& t) {
        t.Field("_uiText", &DebugFloatingText::_uiText, platform::kSerialized);
    }

protected:
    void OnLateFrame() override { FaceCamera(); }

private:
    platform::Ref<platform::Transform> _cameraTrans;
};
