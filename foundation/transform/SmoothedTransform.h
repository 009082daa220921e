#pragma once
// SmoothedTransform: makes its own object follow a target transform, each world position
// coordinate and each world Euler angle (degrees) with its own smoothing rule. The designer
// sets the target, the engine step that drives it and the six rules; code may only swap the
// target (`SetTarget`).
//
// Each step reads the target's world position and Euler angles and the own ones, smooths
// them and writes the position, then the angles. With a missing or destroyed target a step
// fails with the engine's null-object error (logged at the callback boundary) before it
// writes anything. The defaults (`UPDATE`, every rule `IGNORE`) move nothing; `MANUAL` means
// no engine step runs it.

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace VeskaEngine {

/// The engine step that drives a framework component.
enum class EUpdateType : std::int32_t {
    /// Each frame, with the frame's (scaled) time step.
    UPDATE = 0,
    /// Each physics step, with the fixed physics time step.
    FIXED_UPDATE = 1,
    /// Each frame after every component's frame step, with the frame's time step.
    LATE_UPDATE = 2,
    /// No engine step.
    MANUAL = 3,
};

}  // namespace VeskaEngine

KELMO_ENUM(VeskaEngine::EUpdateType, "VeskaEngine.EUpdateType",
           {{VeskaEngine::EUpdateType::UPDATE, "UPDATE"},
            {VeskaEngine::EUpdateType::FIXED_UPDATE, "FIXED_UPDATE"},
            {VeskaEngine::EUpdateType::LATE_UPDATE, "LATE_UPDATE"},
            {VeskaEngine::EUpdateType::MANUAL, "MANUAL"}})

class SmoothedTransform : public platform::Component {
    KELMO_OBJECT(SmoothedTransform, platform::Component, "SmoothedTransform")
public:
    enum class ESmoothingType : std::int32_t {
        /// The coordinate stays where it is (also any value outside this list).
        IGNORE = 0,
        /// Lands on the target at once.
        NO_SMOOTH = 1,
        /// Covers the fraction `_param` of the remaining distance per step, whatever the step.
        EXP = 2,
        /// Half-life approach: `_param` is the half-life in seconds; 0 or less lands at once.
        LAMBDA = 3,
    };

    /// One coordinate's rule.
    struct SmoothingSpec {
        KELMO_RECORD(SmoothingSpec, "SmoothedTransform.SmoothingSpec")
    public:
        ESmoothingType _type = ESmoothingType::IGNORE;
        float _param = 0.0f;

        static void Reflect(platform::TypeBuilder<SmoothingSpec>& t);
    };

    SmoothedTransform() = default;

    /// Follows `newTarget` from the next step on (nothing when it is the current target).
    void SetTarget(const platform::Ref<platform::Transform>& newTarget);

    static void Reflect(platform::TypeBuilder<SmoothedTransform>& t);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

private:
    friend struct SmoothedTransformTestAccess;

    static float SmoothLinear(float valueCurrent, float valueTarget, ESmoothingType smoothType,
                              float smoothParam, float dt);
    /// Smooths along the shorter arc; the result may lie outside [0, 360).
    static float SmoothAngular(float valueCurrent, float valueTarget, ESmoothingType smoothType,
                               float smoothParam, float dt);
    void DoSmoothing(float dt);

    platform::Ref<platform::Transform> _targetTransform;
    VeskaEngine::EUpdateType _updateType = VeskaEngine::EUpdateType::UPDATE;
    SmoothingSpec _smoothingSpecPosX;
    SmoothingSpec _smoothingSpecPosY;
    SmoothingSpec _smoothingSpecPosZ;
    SmoothingSpec _smoothingSpecRotX;
    SmoothingSpec _smoothingSpecRotY;
    SmoothingSpec _smoothingSpecRotZ;
};
