/*
 * Moves an object toward a target by smoothing three position coordinates and three Euler angles
 * separately. The engine callbacks each compare _updateType with their own step, so at most one
 * kind of step reaches DoSmoothing. That method reads both poses, passes each pair of values with
 * its rule to SmoothLinear or SmoothAngular, and writes the results back. No progress is stored:
 * each step starts from the transform as it stands, including changes made by other code.
 */
#include "foundation/transform/SmoothedTransform.h"

#include "foundation/math/MathHelper.h"
#include "platform/core/Time.h"

using platform::Vector3;

KELMO_ENUM(SmoothedTransform::ESmoothingType, "SmoothedTransform.ESmoothingType",
           {{SmoothedTransform::ESmoothingType::IGNORE, "IGNORE"},
            {SmoothedTransform::ESmoothingType::NO_SMOOTH, "NO_SMOOTH"},
            {SmoothedTransform::ESmoothingType::EXP, "EXP"},
            {SmoothedTransform::ESmoothingType::LAMBDA, "LAMBDA"}})

void SmoothedTransform::SmoothingSpec::Reflect(platform::TypeBuilder<SmoothingSpec>& t) {
    t.Field("_type", &SmoothingSpec::_type, platform::kSerialized);
    t.Field("_param", &SmoothingSpec::_param, platform::kSerialized);
}

void SmoothedTransform::Reflect(platform::TypeBuilder<SmoothedTransform>& t) {
    t.Field("_targetTransform", &SmoothedTransform::_targetTransform, platform::kSerialized);
    t.Field("_updateType", &SmoothedTransform::_updateType, platform::kSerialized);
    t.Field("_smoothingSpecPosX", &SmoothedTransform::_smoothingSpecPosX, platform::kSerialized);
    t.Field("_smoothingSpecPosY", &SmoothedTransform::_smoothingSpecPosY, platform::kSerialized);
    t.Field("_smoothingSpecPosZ", &SmoothedTransform::_smoothingSpecPosZ, platform::kSerialized);
    t.Field("_smoothingSpecRotX", &SmoothedTransform::_smoothingSpecRotX, platform::kSerialized);
    t.Field("_smoothingSpecRotY", &SmoothedTransform::_smoothingSpecRotY, platform::kSerialized);
    t.Field("_smoothingSpecRotZ", &SmoothedTransform::_smoothingSpecRotZ, platform::kSerialized);
}

void SmoothedTransform::SetTarget(const platform::Ref<platform::Transform>& newTarget) {
    // Only the reference changes; the object is not moved here, so the next step starts from its
    // current pose.
    if (newTarget != _targetTransform)
        _targetTransform = newTarget;
}

void SmoothedTransform::OnFrame() {
    if (_updateType == VeskaEngine::EUpdateType::UPDATE)
        DoSmoothing(platform::Time::deltaTime());
}

void SmoothedTransform::OnLateFrame() {
    if (_updateType == VeskaEngine::EUpdateType::LATE_UPDATE)
        DoSmoothing(platform::Time::deltaTime());
}

void SmoothedTransform::OnPhysicsStep() {
    if (_updateType == VeskaEngine::EUpdateType::FIXED_UPDATE)
        DoSmoothing(platform::Time::fixedStep());
}

float SmoothedTransform::SmoothLinear(float valueCurrent, float valueTarget, ESmoothingType smoothType,
                                      float smoothParam, float dt) {
    switch (smoothType) {
        case ESmoothingType::LAMBDA:
            return MathHelper::LambdaApproach(valueCurrent, valueTarget, smoothParam, dt);
        case ESmoothingType::EXP:
            // With current 10, target 20 and parameter 0.25 the result is 10 + 10 * 0.25 = 12.5,
            // and the next step gives 14.375. A parameter of 0 stays put and 1 lands on the
            // target; dt plays no part.
            return valueCurrent - (valueCurrent - valueTarget) * smoothParam;
        case ESmoothingType::NO_SMOOTH:
            return valueTarget;
        default:
            return valueCurrent;
    }
}

float SmoothedTransform::SmoothAngular(float valueCurrent, float valueTarget, ESmoothingType smoothType,
                                       float smoothParam, float dt) {
    // The signed offset from the target is brought into [-180, 180] so that the turn takes the
    // short way. From 350 to 10 the offset is 340, which becomes -20; EXP with 0.5 halves it to
    // -10, and adding the target gives 0 rather than 180.
    float d = valueCurrent - valueTarget;
    while (d > 180.0f)
        d -= 360.0f;
    while (d < -180.0f)
        d += 360.0f;
    // The offset is smoothed toward zero and the target added back. Under IGNORE the offset is
    // unchanged, so the result is the old direction, possibly a full turn apart in number.
    return SmoothLinear(d, 0.0f, smoothType, smoothParam, dt) + valueTarget;
}

void SmoothedTransform::DoSmoothing(float dt) {
    // All four values are read before the first write, so the step works from one snapshot even if
    // writing the own transform also moves the target.
    const Vector3 targetPosition = _targetTransform->position();
    const Vector3 targetAngles = _targetTransform->eulerAngles();
    const Vector3 position = transform().position();
    const Vector3 angles = transform().eulerAngles();

    const auto linear = [dt](float current, float target, const SmoothingSpec& spec) {
        return SmoothLinear(current, target, spec._type, spec._param, dt);
    };
    const auto angular = [dt](float current, float target, const SmoothingSpec& spec) {
        return SmoothAngular(current, target, spec._type, spec._param, dt);
    };
    // Coordinates under IGNORE are written back with the value just read, so one call serves any
    // mix of rules.
    transform().SetPosition({linear(position.x, targetPosition.x, _smoothingSpecPosX),
                             linear(position.y, targetPosition.y, _smoothingSpecPosY),
                             linear(position.z, targetPosition.z, _smoothingSpecPosZ)});
    // Each angle takes its own short arc, so the combined rotation need not follow the shortest
    // turn between the two orientations.
    transform().SetEulerAngles({angular(angles.x, targetAngles.x, _smoothingSpecRotX),
                                angular(angles.y, targetAngles.y, _smoothingSpecRotY),
                                angular(angles.z, targetAngles.z, _smoothingSpecRotZ)});
}

KELMO_REGISTER_TYPE(SmoothedTransform)
