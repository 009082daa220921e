/*
 * Places pooled text labels in the world and keeps them turned to a camera. Draw takes an instance
 * from the pool and sets its position, text, colour and camera; the late-frame hook then repeats
 * the turn, so a label follows a camera that rotates after the draw.
 */
#include "diagnostics/debug/DebugFloatingText.h"

#include "platform/content/Resources.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"

platform::Ref<platform::SceneObject> DebugFloatingTextPool::_pPrefab() const {
    return platform::Resources::Load<platform::SceneObject>(PREFAB_NAME);
}

void DebugFloatingText::Draw(platform::Vector3 position, platform::Vector3 camSpaceOffset,
                             const std::string& text, platform::Color colour,
                             const platform::Ref<platform::Transform>& cameraTrans) {
    const platform::Ref<DebugFloatingText> instance = DebugFloatingTextPool::_pInstance()->InstantiateTyped();
    if (!instance)
        return;
    // With an unrotated camera of scale 2, position (1, 2, 3) and offset (0, 1, 0) give (1, 4, 3).
    if (cameraTrans)
        position += cameraTrans->TransformVector(camSpaceOffset);
    instance->transform().SetPosition(position);
    instance->SetText(text);
    instance->SetColour(colour);
    instance->SetCamera(cameraTrans);
}

void DebugFloatingText::SetText(const std::string& newText) {
    if (_uiText)
        _uiText->SetText(newText);
}

void DebugFloatingText::SetColour(platform::Color newColour) {
    if (_uiText)
        _uiText->SetColor(newColour);
}

void DebugFloatingText::SetCamera(const platform::Ref<platform::Transform>& newCameraTrans) {
    // Setting the same camera again skips the turn; OnLateFrame still makes it. A null camera
    // replaces the old one and leaves the rotation untouched.
    if (newCameraTrans == _cameraTrans)
        return;
    _cameraTrans = newCameraTrans;
    FaceCamera();
}

void DebugFloatingText::FaceCamera() {
    if (!_cameraTrans)
        return;
    const platform::Transform& camera = *_cameraTrans;
    transform().SetRotation(platform::Quaternion::LookAlong(camera.forward(), camera.up()));
}

KELMO_REGISTER_TYPE(DebugFloatingText)
KELMO_REGISTER_TYPE(DebugFloatingTextPool)
