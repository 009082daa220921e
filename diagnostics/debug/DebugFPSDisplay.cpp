/*
 * Turns the measured frame rate into overlay text. Waking hides the label root and builds a
 * tracker from the serialized period, the per-frame hook feeds that tracker, and the string getter
 * formats its current value anew on each call.
 */
#include "diagnostics/debug/DebugFPSDisplay.h"

#include "platform/text/NumberText.h"

const std::array<platform::Vector2, 9>& DebugFPSDisplay::_pAnchorTable() {
    // Entries run row by row, three to a row, so index 5 is row 1, column 2: (1.0, 0.5). Lookups
    // go by enum value, so reordering entries would silently move anchors.
    static const std::array<platform::Vector2, 9> table = {platform::Vector2{0.0f, 0.0f},
                                                           {0.5f, 0.0f},
                                                           {1.0f, 0.0f},
                                                           {0.0f, 0.5f},
                                                           {0.5f, 0.5f},
                                                           {1.0f, 0.5f},
                                                           {0.0f, 1.0f},
                                                           {0.5f, 1.0f},
                                                           {1.0f, 1.0f}};
    return table;
}

std::string DebugFPSDisplay::_pCurrentFpsString() const {
    // The decimal count becomes part of the format: 2 gives "F2".
    return platform::FormatNumber(_frameRateTracker._pCurrentFps(), "F" + platform::ToText(_decimalPlaces));
}

void DebugFPSDisplay::OnWake() {
    if (_uiRoot)
        _uiRoot->SetActive(false);
    // Replaces the default-made tracker; a later change to `_measurePeriod` is not passed on until
    // this runs again.
    _frameRateTracker = VeskaEngine::FrameRateTracker(_measurePeriod);
}

// The tracker is not listed because it is runtime state that OnWake rebuilds.
void DebugFPSDisplay::Reflect(platform::TypeBuilder<DebugFPSDisplay>& t) {
    t.Field("_displayType", &DebugFPSDisplay::_displayType, platform::kSerialized);
    t.Field("_textAnchor", &DebugFPSDisplay::_textAnchor, platform::kSerialized);
    t.Field("_anchorAdjustment", &DebugFPSDisplay::_anchorAdjustment, platform::kSerialized);
    t.Field("_fontSize", &DebugFPSDisplay::_fontSize, platform::kSerialized);
    t.Field("_textColour", &DebugFPSDisplay::_textColour, platform::kSerialized);
    t.Field("_measurePeriod", &DebugFPSDisplay::_measurePeriod, platform::kSerialized);
    t.Field("_decimalPlaces", &DebugFPSDisplay::_decimalPlaces, platform::kSerialized);
    t.Field("_uiRoot", &DebugFPSDisplay::_uiRoot, platform::kSerialized);
    t.Field("_uiText", &DebugFPSDisplay::_uiText, platform::kSerialized);
    t.Field("_richTextUi", &DebugFPSDisplay::_richTextUi, platform::kSerialized);
}

KELMO_REGISTER_TYPE(DebugFPSDisplay)
