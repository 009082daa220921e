#pragma once
// VeskaEngine::EInitializeType: when a framework component sets itself up. A component handles
// only the values its own contract names; any other value leaves it uninitialised until its
// owner initialises it.

#include "platform/reflect/ValueType.h"

namespace VeskaEngine {

enum class EInitializeType {
    AWAKE = 0,        // in its own wake step
    START = 1,        // in its own start step
    MANUAL = 2,       // only when its owner calls its public initialise operation
    INIT_FACADE = 3,  // as the target of an InitialisationProxy, when the start-up jobs start it
};

}  // namespace VeskaEngine

KELMO_ENUM(VeskaEngine::EInitializeType, "VeskaEngine.EInitializeType",
           {{VeskaEngine::EInitializeType::AWAKE, "AWAKE"},
            {VeskaEngine::EInitializeType::START, "START"},
            {VeskaEngine::EInitializeType::MANUAL, "MANUAL"},
            {VeskaEngine::EInitializeType::INIT_FACADE, "INIT_FACADE"}})
