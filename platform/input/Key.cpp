/*
 * Converts keys and mouse buttons to text names and back through tables indexed by the
 * enumerator's value. The key table expands from the same list as the enumeration, so their order
 * agrees, while the button names are written by hand and must follow the order of MouseButton.
 */
#include "platform/input/Key.h"

#include <iterator>

namespace platform {

namespace {
#define KELMO_DETAIL_KEY_NAME(name) #name,
constexpr std::string_view kKeyNames[] = {KELMO_DETAIL_KEYS(KELMO_DETAIL_KEY_NAME)};
#undef KELMO_DETAIL_KEY_NAME
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(kKeyCount));
constexpr std::string_view kMouseButtonNames[kMouseButtonCount] = {"Left", "Right", "Middle"};
}  // namespace

std::string_view KeyName(Key key) {
    const int index = static_cast<int>(key);
    // A cast can put any int into a Key, so the index is checked before the table is read.
    return index >= 0 && index < kKeyCount ? kKeyNames[index] : std::string_view();
}

std::optional<Key> ParseKey(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name)
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view MouseButtonName(MouseButton button) {
    const int index = static_cast<int>(button);
    return index >= 0 && index < kMouseButtonCount ? kMouseButtonNames[index] : std::string_view();
}

std::optional<MouseButton> ParseMouseButton(std::string_view name) {
    for (int i = 0; i < kMouseButtonCount; ++i) {
        if (kMouseButtonNames[i] == name)
            return static_cast<MouseButton>(i);
    }
    return std::nullopt;
}

}  // namespace platform
