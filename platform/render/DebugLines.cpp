/*
 * Both facilities append to the one frameLines list of the current graphics state, so lines keep
 * the order they were drawn in and only a record's kind tells them apart.
 */
#include "platform/render/DebugLines.h"

namespace platform {

void DebugLines::Draw(Vector3 from, Vector3 to, Color colour) {
    Graphics::State().frameLines.push_back({LineKind::Debug, from, to, colour});
}

const std::vector<LineRecord>& DebugLines::frameLines() {
    return Graphics::State().frameLines;
}

void OverlayLines::SetColour(Color colour) {
    Graphics::State().overlayColour = colour;
}

Color OverlayLines::colour() {
    return Graphics::State().overlayColour;
}

void OverlayLines::Draw(Vector3 from, Vector3 to) {
    GraphicsState& state = Graphics::State();
    // The colour is copied into the record, so a later SetColour leaves this line as it is.
    state.frameLines.push_back({LineKind::EditorOverlay, from, to, state.overlayColour});
}

}  // namespace platform
