#pragma once
// Key and MouseButton: the keys and mouse buttons the device input reports. `Key::Escape` is also what the
// device's back button produces. Each key has one text name (its enumerator's name: "Escape", "Up", "A",
// "Digit1", "F12"), used by the input driver's scripts and the project's axis definitions.

#include <optional>
#include <string_view>

namespace platform {

// clang-format off
#define KELMO_DETAIL_KEYS(X) \
    X(Escape) X(Enter) X(Space) X(Tab) X(Backspace) X(Delete) \
    X(Up) X(Down) X(Left) X(Right) \
    X(Shift) X(Control) X(Alt) \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) \
    X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z) \
    X(Digit0) X(Digit1) X(Digit2) X(Digit3) X(Digit4) \
    X(Digit5) X(Digit6) X(Digit7) X(Digit8) X(Digit9) \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)
// clang-format on

#define KELMO_DETAIL_KEY_ENUMERATOR(name) name,
enum class Key { KELMO_DETAIL_KEYS(KELMO_DETAIL_KEY_ENUMERATOR) };
#undef KELMO_DETAIL_KEY_ENUMERATOR

#define KELMO_DETAIL_KEY_COUNT(name) +1
inline constexpr int kKeyCount = 0 KELMO_DETAIL_KEYS(KELMO_DETAIL_KEY_COUNT);
#undef KELMO_DETAIL_KEY_COUNT

/// The mouse buttons; their names are "Left", "Right", "Middle".
enum class MouseButton { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

/// The key's name ("Escape"); empty for a value outside the enumeration.
std::string_view KeyName(Key key);
/// The key of a name, matched exactly ("Escape", not "escape"); nothing for an unknown name.
std::optional<Key> ParseKey(std::string_view name);
std::string_view MouseButtonName(MouseButton button);
std::optional<MouseButton> ParseMouseButton(std::string_view name);

}  // namespace platform
