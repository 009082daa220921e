/*
 * Passes orientation reads straight through to a transform and turns each write into one
 * SetRotation call. A quaternion is written as given; for an axis, a rotation is first computed
 * from the new direction and one other axis the transform has at that moment.
 */
#include "foundation/math/KelmoTransformRotationWrapper.h"

#include <utility>

#include "foundation/math/Rotation3d.h"
#include "platform/scene/Transform.h"

namespace VeskaEngine {

KelmoTransformRotationWrapper::KelmoTransformRotationWrapper(platform::Ref<platform::Transform> t)
    : _transform(std::move(t)) {}

platform::Quaternion KelmoTransformRotationWrapper::_pQuaternion() const {
    return _transform->rotation();
}

void KelmoTransformRotationWrapper::_pQuaternion(platform::Quaternion value) {
    _transform->SetRotation(value);
}

platform::Vector3 KelmoTransformRotationWrapper::_pRight() const {
    return _transform->right();
}

// The current up axis is the guide, as it is for forward; the up setter takes right instead, since
// an axis cannot guide itself.
void KelmoTransformRotationWrapper::_pRight(platform::Vector3 value) {
    _transform->SetRotation(detail::RotationWithRight(value, _transform->up()));
}

platform::Vector3 KelmoTransformRotationWrapper::_pUp() const {
    return _transform->up();
}

void KelmoTransformRotationWrapper::_pUp(platform::Vector3 value) {
    _transform->SetRotation(detail::RotationWithUp(value, _transform->right()));
}

platform::Vector3 KelmoTransformRotationWrapper::_pForward() const {
    return _transform->forward();
}

void KelmoTransformRotationWrapper::_pForward(platform::Vector3 value) {
    _transform->SetRotation(detail::RotationWithForward(value, _transform->up()));
}

}  // namespace VeskaEngine
