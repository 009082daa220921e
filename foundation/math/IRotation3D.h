#pragma once
// IRotation3D: an orientation that can be read and written as a quaternion or through any
// one of its three axes. Setting an axis makes it point exactly along the given direction
// (its length does not matter) and keeps one other current axis as a guide.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace VeskaEngine {

class IRotation3D {
public:
    virtual ~IRotation3D() = default;

    virtual platform::Quaternion _pQuaternion() const = 0;
    virtual void _pQuaternion(platform::Quaternion value) = 0;
    virtual platform::Vector3 _pRight() const = 0;
    virtual void _pRight(platform::Vector3 value) = 0;
    virtual platform::Vector3 _pUp() const = 0;
    virtual void _pUp(platform::Vector3 value) = 0;
    virtual platform::Vector3 _pForward() const = 0;
    virtual void _pForward(platform::Vector3 value) = 0;
};

}  // namespace VeskaEngine
