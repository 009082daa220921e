#pragma once
// KelmoTransformRotationWrapper: IRotation3D directly on a scene object's transform. It keeps
// no orientation of its own: every read and write goes to the transform's world rotation
// and axes at that moment. Its members are reachable only through IRotation3D.
//
// Each member throws platform::NullReferenceError when the transform reference is empty and
// platform::DeadReferenceError when the transform has been destroyed.

#include "foundation/math/IRotation3D.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

namespace VeskaEngine {

class KelmoTransformRotationWrapper final : public IRotation3D {
public:
    explicit KelmoTransformRotationWrapper(platform::Ref<platform::Transform> t);

private:
    platform::Quaternion _pQuaternion() const override;
    void _pQuaternion(platform::Quaternion value) override;
    platform::Vector3 _pRight() const override;
    void _pRight(platform::Vector3 value) override;
    platform::Vector3 _pUp() const override;
    void _pUp(platform::Vector3 value) override;
    platform::Vector3 _pForward() const override;
    void _pForward(platform::Vector3 value) override;

    platform::Ref<platform::Transform> _transform;
};

}  // namespace VeskaEngine
