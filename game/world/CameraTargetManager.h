#pragma once
// CameraTargetManager: points the follow camera at the player once the game manager has
// initialised (at once on wake when it already has). Without a camera or a player nothing is set.

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class CameraTargetManager : public platform::Component {
    KELMO_OBJECT(CameraTargetManager, platform::Component, "CameraTargetManager")
public:
    CameraTargetManager() = default;

    static void Reflect(platform::TypeBuilder<CameraTargetManager>& t);

    // Designer field.
    platform::Ref<platform::VirtualCamera> _camera;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void SetTarget();
};
