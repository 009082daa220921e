#pragma once
// Indexed access to the float fields of the small math types, shared by their sources.

#include "platform/core/Errors.h"

namespace platform::detail {

/// The field `members[index]` of `value`; an index outside them throws IndexOutOfRangeError
/// with `message`.
template <class T, int N>
float& Component(T& value, float T::*const (&members)[N], int index, const char* message) {
    if (index < 0 || index >= N)
        throw IndexOutOfRangeError(message);
    return value.*members[index];
}

}  // namespace platform::detail
