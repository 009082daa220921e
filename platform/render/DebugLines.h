#pragma once
// The engine's two line facilities for diagnostics. Debug lines last one frame; editor-overlay
// lines are drawn in the overlay colour set last (white until set). Headless, both are recorded
// in this frame's `GraphicsState::frameLines` with their kind, points and colour (the list
// keeps its memory between frames, so drawing allocates nothing once warm); a device build may
// show neither.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Graphics.h"

namespace platform {

class DebugLines {
public:
    /// A line from `from` to `to` in `colour`, shown for this frame.
    static void Draw(Vector3 from, Vector3 to, Color colour);
    /// The lines of both facilities recorded since the current (or last) frame began.
    static const std::vector<LineRecord>& frameLines();
};

class OverlayLines {
public:
    /// The colour of the overlay lines drawn from now on.
    static void SetColour(Color colour);
    static Color colour();
    /// An overlay line from `from` to `to` in the current overlay colour.
    static void Draw(Vector3 from, Vector3 to);
};

}  // namespace platform
