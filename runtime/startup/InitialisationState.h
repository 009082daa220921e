#pragma once
// InitialisationState: the state of one start-up job as the job itself sees it.

#include "platform/reflect/ValueType.h"

enum class InitialisationState { WAITING_TO_START = 0, INITIALISING = 1, FINISHED = 2 };

KELMO_ENUM(InitialisationState, "InitialisationState",
           {{InitialisationState::WAITING_TO_START, "WAITING_TO_START"},
            {InitialisationState::INITIALISING, "INITIALISING"},
            {InitialisationState::FINISHED, "FINISHED"}})
