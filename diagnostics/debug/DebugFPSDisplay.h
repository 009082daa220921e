#pragma once
// DebugFPSDisplay: the frame rate as text for a debug overlay. On wake it hides `_uiRoot` (the
// object holding the label variants) and starts measuring with `_measurePeriod`; it updates its
// tracker every frame, and `_pCurrentFpsString` gives the rate with `_decimalPlaces` decimals.
// The remaining settings (where and how the text is placed) are carried for the display that
// shows them.

#include <array>
#include <string>

#include "diagnostics/device/FrameRateTracker.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiGridLayout.h"

class DebugFPSDisplay final : public platform::Component {
    KELMO_OBJECT(DebugFPSDisplay, platform::Component, "DebugFPSDisplay")
public:
    /// Where the rate would be shown.
    enum class EDisplayType { NULL_ = 0, IMMEDIATE_GUI = 1, UITEXT = 2, RICHTEXT_3D = 3, RICHTEXT_UI = 4 };
    static constexpr float FPS_MEASURE_PERIOD_DEFAULT = 0.5f;
    static constexpr int FPS_DECIMAL_PLACES_DEFAULT = 0;
    static constexpr platform::Color DEFAULT_TEXT_COLOUR = platform::Color::white();

    /// Each text anchor's point in screen fractions, x to the right and y downwards, indexed by
    /// platform::UiAlignment.
    static const std::array<platform::Vector2, 9>& _pAnchorTable();

    EDisplayType _displayType = EDisplayType::IMMEDIATE_GUI;
    platform::UiAlignment _textAnchor = platform::UiAlignment::UpperCenter;
    /// An offset in screen fractions.
    platform::Vector2 _anchorAdjustment{0.0f, 0.0f};
    int _fontSize = 40;
    platform::Color _textColour = DEFAULT_TEXT_COLOUR;
    float _measurePeriod = FPS_MEASURE_PERIOD_DEFAULT;
    int _decimalPlaces = FPS_DECIMAL_PLACES_DEFAULT;
    platform::Ref<platform::SceneObject> _uiRoot;
    platform::Ref<platform::RichTextLabel> _uiText;
    platform::Ref<platform::RichTextLabel> _richTextUi;

    /// The current rate as fixed-point text with `_decimalPlaces` decimals (59.6 with 0 reads
    /// "60").
    std::string _pCurrentFpsString() const;
    const VeskaEngine::FrameRateTracker& _pFrameRateTracker() const { return _frameRateTracker; }

    static void Reflect(platform::TypeBuilder<DebugFPSDisplay>& t);

protected:
    void OnWake() override;
    void OnFrame() override { _frameRateTracker.Update(); }

private:
    VeskaEngine::FrameRateTracker _frameRateTracker;
};

KELMO_ENUM(DebugFPSDisplay::EDisplayType, "DebugFPSDisplay.EDisplayType",
           {{DebugFPSDisplay::EDisplayType::NULL_, "NULL"},
            {DebugFPSDisplay::EDisplayType::IMMEDIATE_GUI, "IMMEDIATE_GUI"},
            {DebugFPSDisplay::EDisplayType::UITEXT, "UITEXT"},
            {DebugFPSDisplay::EDisplayType::RICHTEXT_3D, "RICHTEXT_3D"},
            {DebugFPSDisplay::EDisplayType::RICHTEXT_UI, "RICHTEXT_UI"}})
