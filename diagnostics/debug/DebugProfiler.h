#pragma once
// DebugProfiler: a hierarchical wall-clock profiler for one frame at a time. Code marks named
// sections (which nest), splits inside a section and integer counters; the tree can be dumped
// as text and drawn in a translucent box with the immediate-mode GUI. Times are the engine's real
// time since start-up.
//
// Sections come from a fixed pool made at construction: a begin that finds the pool empty is
// skipped (a later end then ends the enclosing section). A section begun again under the same
// parent before the next reset is the same record: its accumulated time grows with every run,
// while its counters and last duration start again at each begin. Ends and splits without an
// open section warn and do nothing.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/GuiStyle.h"
#include "platform/math/Rect.h"
#include "runtime/pools/ObjectPool.h"

class DebugProfiler {
public:
    class Section {
    public:
        /// The labels from the root down, joined with "/".
        std::string _fullLabel() const;
        /// Appends `child` as the last child.
        void _nextChild(Section* child);

        const std::string& label() const { return _label; }
        bool isSplit() const { return _isSplit; }
        float duration() const { return _duration; }
        float durationAcc() const { return _durationAcc; }
        /// The counters of the current run, in the order they were first set.
        const std::vector<std::pair<std::string, int>>& intData() const { return _intData; }
        Section* parent() const { return _parent; }
        Section* firstChild() const { return _firstChild; }
        Section* nextSibling() const { return _nextSibling; }

    private:
        friend class DebugProfiler;
        std::string _label;
        bool _isSplit = false;
        float _startTime = 0.0f;
        float _duration = 0.0f;
        std::vector<std::pair<std::string, int>> _intData;
        float _durationAcc = 0.0f;
        Section* _parent = nullptr;
        Section* _firstChild = nullptr;
        Section* _nextSibling = nullptr;
    };

    static constexpr std::string_view LOG_TAG = "[DebugProfiler] ";

    /// White text on a plain white texture, rich text off, font size 20 per 1,000 pixels of screen
    /// height (truncated), fixed on first use.
    static const platform::GuiStyle& _defaultGuiStyle();

    explicit DebugProfiler(int maxSections);
    DebugProfiler(const DebugProfiler&) = delete;
    DebugProfiler& operator=(const DebugProfiler&) = delete;

    bool IsShowAccumulated() const { return _isShowAccumulated; }
    void IsShowAccumulated(bool value) { _isShowAccumulated = value; }

    /// Returns every section to the pool and begins the section "root".
    void Reset();
    /// Begins `label` inside the current section and, when `firstSplitLabel` is not empty, a split
    /// of that label inside it.
    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {});
    /// Ends the current section (first its open split, when the current one is a split); with
    /// `isDumpToConsole` writes the ended section's lines to the engine log.
    void EndSection(bool isDumpToConsole = false);
    /// When the current section is a split, ends it and begins the split `splitLabel` beside it.
    void SplitSection(std::string_view splitLabel);
    /// Set or add one to a counter of the current section; nothing without one.
    void SetInt(std::string_view data, int value);
    void Increment(std::string_view data);
    /// Ends the root when it is the current section; warns "[DebugProfiler] Finalize error" when
    /// another section is still open. Nothing before the first section.
    void FinalizeFrame();
    /// The whole tree as text, one line per section and counter ("" without a root).
    const std::string& Dump();
    /// Draws `Dump()` in a box over `rect` on a half-black background (restored afterwards), in
    /// `style`, or the default style when null.
    void RenderGui(const platform::Rect& rect, const platform::GuiStyle* style = nullptr);

    const Section* _pRootSection() const { return _rootSection; }
    const Section* _pCurrSection() const { return _currSection; }

private:
    void Begin(std::string_view label, bool isSplit);
    Section* EndCurrent();
    void DumpSection(const Section& section, int depth, std::string& out) const;

    bool _isShowAccumulated = true;
    Section* _rootSection = nullptr;
    Section* _currSection = nullptr;
    std::vector<std::unique_ptr<Section>> _sections;
    VeskaEngine::ObjectPool<Section*> _sectionPool;
    std::string _outputString;
};
