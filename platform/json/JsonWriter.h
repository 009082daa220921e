#pragma once
// JsonWriter: emits JSON text token by token into a text buffer it owns.
//
// Text forms:
// - integers in decimal, with a minus sign when negative;
// - doubles and floats in their shortest round-trip form ("0.1", "1e+21", "5e-324"); a value
//   with no fraction and no exponent in that form gets ".0" ("2.0", "-0.0") so that it reads
//   back as a double, not an integer; NaN and the infinities, which JSON cannot hold, are
//   written as null;
// - strings in double quotes, with \" \\ \b \f \n \r \t and \u00xx (lowercase hex) for the
//   other control characters below 0x20; every other byte, UTF-8 included, is copied as it is.
//
// Layout: compact (no white space at all) unless pretty printing is on; then every member and
// element stands on its own line, indented by `kIndentWidth` spaces per level, a member name is
// followed by ": ", and an empty object or array stays "{}" or "[]".
//
// Validation (on by default) refuses, with `InvalidOperationError`, a write that breaks the
// structure: a value or an object end where a member name is due, a member name outside an
// object or twice in a row, an end that does not match the open container, or anything after
// the complete root value. With validation off the writer writes what it is asked, placing
// commas by the containers it has seen open. Either way a nesting beyond `kJsonMaxDepth`
// throws `FormatError`.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonWriter {
public:
    /// Spaces per nesting level in pretty-printed text.
    static constexpr int kIndentWidth = 4;

    JsonWriter() = default;

    bool validate() const { return validate_; }
    void SetValidate(bool validate) { validate_ = validate; }
    bool prettyPrint() const { return prettyPrint_; }
    void SetPrettyPrint(bool prettyPrint) { prettyPrint_ = prettyPrint; }

    /// The text written so far.
    const std::string& text() const { return text_; }

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    /// A member name; the next write is that member's value.
    void WritePropertyName(std::string_view name);

    void Write(bool value);
    void Write(std::int32_t value);
    void Write(std::int64_t value);
    void Write(std::uint64_t value);
    void Write(double value);
    /// Shortest form of the float itself (0.1f is written "0.1").
    void Write(float value);
    void Write(std::string_view value);
    void Write(const char* value) { Write(std::string_view(value)); }
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void WriteNull();

    /// Appends `value` quoted and escaped as described above.
    static void AppendQuoted(std::string& out, std::string_view value);
    /// The number text described above, without surrounding layout.
    static std::string DoubleText(double value);
    static std::string FloatText(float value);

private:
    struct Frame {
        bool isObject = false;
        bool hasItems = false;
        /// In an object: a member name was written and its value is due.
        bool valueDue = false;
    };

    /// Places the comma and line break before a value and checks that a value may stand here.
    void BeginValue();
    /// Marks the root complete when the value just written stands at the top level.
    void EndValue();
    void OpenContainer(bool isObject, char mark);
    void CloseContainer(bool isObject, char mark);
    void NewLine(std::size_t depth);

    std::string text_;
    std::vector<Frame> frames_;
    bool rootDone_ = false;
    bool validate_ = true;
    bool prettyPrint_ = false;
};

}  // namespace platform
