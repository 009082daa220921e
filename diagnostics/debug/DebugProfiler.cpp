/*
 * Builds a tree of timed sections in which `_currSection` acts as a cursor: `Begin` moves it down
 * to a child and `EndCurrent` moves it back to the parent. The public calls are combinations of
 * these two, and `DumpSection` later walks the finished tree. One frame runs from `Reset`, through
 * paired begins and ends, to `FinalizeFrame` and a dump. The tree links are plain pointers into
 * records that `_sections` owns, so a `Section` pointer kept by a caller loses its meaning at the
 * next `Reset`.
 */
#include "diagnostics/debug/DebugProfiler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/text/NumberText.h"

// Climbs from the section to the root and puts each label in front, so "read" inside "load" gives
// "root/load/read".
std::string DebugProfiler::Section::_fullLabel() const {
    std::string out = _label;
    for (const Section* s = _parent; s != nullptr; s = s->_parent)
        out = s->_label + "/" + out;
    return out;
}

// Walks to the end of the sibling list so that dumps show sections in the order they first began.
// `child` must arrive with a null `_nextSibling`, or its old siblings would join the list.
void DebugProfiler::Section::_nextChild(Section* child) {
    if (_firstChild == nullptr) {
        _firstChild = child;
        return;
    }
    Section* last = _firstChild;
    while (last->_nextSibling != nullptr)
        last = last->_nextSibling;
    last->_nextSibling = child;
}

const platform::GuiStyle& DebugProfiler::_defaultGuiStyle() {
    static const platform::GuiStyle style = [] {
        platform::Ref<platform::Texture> white = platform::Texture::Create(1, 1);
        white->Fill(platform::Color::white());
        // The division is in whole numbers: a height of 1080 gives 21600 / 1000 = 21.
        return platform::GuiStyle{.name = "DebugProfiler",
                                  .fontSize = platform::Screen::height() * 20 / 1000,
                                  .richText = false,
                                  .textColor = platform::Color::white(),
                                  .background = white};
    }();
    return style;
}

DebugProfiler::DebugProfiler(int maxSections)
    : _sectionPool(
          std::max(maxSections, 0),
          [this] {
              // The pool hands out raw pointers while `_sections` keeps ownership. `_sections` is
              // declared before the pool, so it already exists when this runs during construction.
              _sections.push_back(std::make_unique<Section>());
              return _sections.back().get();
          },
          nullptr) {}

// Both pointers must be null before `Begin`, so that "root" gets no parent and is taken as the new
// root instead of being looked up among the old sections.
void DebugProfiler::Reset() {
    _sectionPool.FreeAll();
    _rootSection = nullptr;
    _currSection = nullptr;
    Begin("root", false);
}

// Looks for a child of the current section with this label and takes a new record only when there
// is none. A record that is found again keeps the split flag it was created with.
void DebugProfiler::Begin(std::string_view label, bool isSplit) {
    Section* section = nullptr;
    if (_currSection != nullptr) {
        for (Section* child = _currSection->_firstChild; child != nullptr; child = child->_nextSibling) {
            if (child->_label == label) {
                section = child;
                break;
            }
        }
    }
    if (section == nullptr) {
        section = _sectionPool.Allocate();
        if (section == nullptr)
            return;
        // A pooled record still holds the values of its last use, so each field is set again; a
        // stale child or sibling link would pull old sections into the new tree.
        section->_label.assign(label);
        section->_isSplit = isSplit;
        section->_startTime = 0.0f;
        section->_duration = 0.0f;
        section->_durationAcc = 0.0f;
        section->_intData.clear();
        section->_parent = _currSection;
        section->_firstChild = nullptr;
        section->_nextSibling = nullptr;
        if (_currSection != nullptr)
            _currSection->_nextChild(section);
        if (_rootSection == nullptr)
            _rootSection = section;
    }
    // Runs for new and repeated sections alike but leaves `_durationAcc` alone: runs of 2 ms and
    // then 3 ms end with a last duration of 3 ms and an accumulated 5 ms.
    section->_startTime = platform::Time::realTime();
    section->_duration = 0.0f;
    section->_intData.clear();
    _currSection = section;
}

// Needs a current section, which each caller checks first. The measured time includes the time
// spent in children.
DebugProfiler::Section* DebugProfiler::EndCurrent() {
    Section* section = _currSection;
    section->_duration = platform::Time::realTime() - section->_startTime;
    section->_durationAcc += section->_duration;
    _currSection = section->_parent;
    return section;
}

void DebugProfiler::BeginSection(std::string_view label, std::string_view firstSplitLabel) {
    Begin(label, false);
    if (!firstSplitLabel.empty())
        Begin(firstSplitLabel, true);
}

void DebugProfiler::EndSection(bool isDumpToConsole) {
    if (_currSection == nullptr) {
        platform::Log::Warning(std::string(LOG_TAG) + "EndSection without an open section");
        return;
    }
    // After `BeginSection("load", "read")` the split "read" is current, so it is closed first and
    // the next `EndCurrent` closes "load" itself.
    if (_currSection->_isSplit)
        EndCurrent();
    if (_currSection == nullptr) {
        // A split without a parent: only a pool that skipped the parent leaves one.
        return;
    }
    const Section* ended = EndCurrent();
    if (isDumpToConsole) {
        std::string text;
        DumpSection(*ended, 0, text);
        // Each line goes out as its own log message. The views point into `text`, and the line
        // break is removed along with its line, so the final one leaves no empty message.
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            platform::Log::Info(std::string(rest.substr(0, end)));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
    }
}

void DebugProfiler::SplitSection(std::string_view splitLabel) {
    if (_currSection == nullptr) {
        platform::Log::Warning(std::string(LOG_TAG) + "SplitSection without an open section");
        return;
    }
    if (!_currSection->_isSplit)
        return;
    // Ending the split makes its parent current again, so the new split becomes a sibling.
    // Returning to an earlier label under that parent continues the earlier record's accumulated
    // time.
    EndCurrent();
    Begin(splitLabel, true);
}

void DebugProfiler::SetInt(std::string_view data, int value) {
    if (_currSection == nullptr)
        return;
    for (auto& [name, count] : _currSection->_intData) {
        if (name == data) {
            count = value;
            return;
        }
    }
    _currSection->_intData.emplace_back(std::string(data), value);
}

void DebugProfiler::Increment(std::string_view data) {
    if (_currSection == nullptr)
        return;
    for (auto& [name, count] : _currSection->_intData) {
        if (name == data) {
            ++count;
            return;
        }
    }
    // A counter seen for the first time in this run starts at 1, since this call is already
    // counted.
    _currSection->_intData.emplace_back(std::string(data), 1);
}

void DebugProfiler::FinalizeFrame() {
    if (_rootSection == nullptr)
        return;
    // Ending the root leaves no current section, so this is meant to be called once per `Reset`; a
    // second call would end in the warning below.
    if (_currSection == _rootSection) {
        EndCurrent();
        return;
    }
    platform::Log::Warning(std::string(LOG_TAG) + "Finalize error");
}

// Writes a section, then its counters, then its children one level deeper. At depth 2 the label is
// indented by 4 spaces and its counters by 6. A section that is still open shows a last duration
// of 0, as set by `Begin`.
void DebugProfiler::DumpSection(const Section& section, int depth, std::string& out) const {
    const std::size_t indent = static_cast<std::size_t>(depth) * 2;
    out.append(indent, ' ');
    out += section._label;
    out += ':';
    const float seconds = _isShowAccumulated ? section._durationAcc : section._duration;
    out += platform::FormatNumber(seconds * 1000.0f, "F2");
    out += "ms\n";
    for (const auto& [name, value] : section._intData) {
        out.append(indent + 2, ' ');
        out += name;
        out += ':';
        out += platform::ToText(value);
        out += '\n';
    }
    for (const Section* child = section._firstChild; child != nullptr; child = child->_nextSibling)
        DumpSection(*child, depth + 1, out);
}

// The returned reference is to a shared buffer that the next `Dump` or `RenderGui` overwrites.
const std::string& DebugProfiler::Dump() {
    _outputString.clear();
    if (_rootSection != nullptr)
        DumpSection(*_rootSection, 0, _outputString);
    return _outputString;
}

void DebugProfiler::RenderGui(const platform::Rect& rect, const platform::GuiStyle* style) {
    const std::string& text = Dump();
    // The background colour is shared GUI state, so it is saved here and put back after the box to
    // keep later drawing unaffected.
    const platform::Color previous = platform::Gui::backgroundColor();
    platform::Gui::SetBackgroundColor(platform::Color(0.0f, 0.0f, 0.0f, 0.5f));
    platform::Gui::Box(rect, text, style != nullptr ? style : &_defaultGuiStyle());
    platform::Gui::SetBackgroundColor(previous);
}
