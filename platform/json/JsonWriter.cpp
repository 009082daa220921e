/*
 * Builds JSON text by appending to text_ while frames_ keeps one entry for each open container. A
 * scalar write calls BeginValue, which checks the position and places any comma and line break,
 * then appends its text and calls EndValue, which notes when the root is complete. Containers take
 * the same two steps, split between OpenContainer and CloseContainer. WritePropertyName places the
 * separator for a whole member and sets valueDue, so the value that follows adds none.
 */
#include "platform/json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"

namespace platform {

namespace {

template <typename T>
std::string FloatingText(T value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so
    // to_chars cannot run out of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Keep the value a double when read back: "2" would come back as an integer.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

template <typename T>
void AppendInteger(std::string& out, T value) {
    // Enough for 64-bit integers, which need at most 20 characters including a minus sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

// Copies unescaped bytes in runs: plainStart marks the first byte not yet copied. For a"b the
// quote at index 1 flushes a, writes the escape and sets plainStart to 2; the append after the
// loop adds b.
void JsonWriter::AppendQuoted(std::string& out, std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall below 0x20, so
        // they would be escaped by mistake.
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(value, plainStart, i - plainStart);
        plainStart = i + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
                break;
        }
    }
    out.append(value, plainStart, value.size() - plainStart);
    out += '"';
}

std::string JsonWriter::DoubleText(double value) {
    return FloatingText(value);
}

std::string JsonWriter::FloatText(float value) {
    return FloatingText(value);
}

void JsonWriter::NewLine(std::size_t depth) {
    text_ += '\n';
    text_.append(depth * kIndentWidth, ' ');
}

void JsonWriter::BeginValue() {
    if (frames_.empty()) {
        if (validate_ && rootDone_) {
            throw InvalidOperationError("A complete JSON value has already been written");
        }
        return;
    }
    Frame& frame = frames_.back();
    // The member name already placed the comma and line break, so the value only clears the flag.
    if (frame.valueDue) {
        frame.valueDue = false;
        return;
    }
    if (frame.isObject && validate_) {
        throw InvalidOperationError("Can't write a value where a member name is due");
    }
    if (frame.hasItems) {
        text_ += ',';
    }
    frame.hasItems = true;
    if (prettyPrint_) {
        NewLine(frames_.size());
    }
}

void JsonWriter::OpenContainer(bool isObject, char mark) {
    // Tested before BeginValue, so a refused container leaves the text and the frames unchanged.
    if (frames_.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
        ThrowJsonTooDeep();
    }
    BeginValue();
    text_ += mark;
    frames_.push_back(Frame{isObject, false, false});
}

void JsonWriter::CloseContainer(bool isObject, char mark) {
    if (validate_ && (frames_.empty() || frames_.back().isObject != isObject || frames_.back().valueDue)) {
        throw InvalidOperationError(isObject ? "Can't close an object here" : "Can't close an array here");
    }
    if (frames_.empty()) {
        text_ += mark;
        return;
    }
    // Copied because pop_back destroys the frame while hasItems is still needed. Popping first
    // also makes frames_.size() the parent's depth, which is the indent the closing mark needs.
    const Frame closed = frames_.back();
    frames_.pop_back();
    if (prettyPrint_ && closed.hasItems) {
        NewLine(frames_.size());
    }
    text_ += mark;
    EndValue();
}

void JsonWriter::WriteObjectStart() {
    OpenContainer(true, '{');
}

void JsonWriter::WriteObjectEnd() {
    CloseContainer(true, '}');
}

void JsonWriter::WriteArrayStart() {
    OpenContainer(false, '[');
}

void JsonWriter::WriteArrayEnd() {
    CloseContainer(false, ']');
}

void JsonWriter::WritePropertyName(std::string_view name) {
    const bool nameDue = !frames_.empty() && frames_.back().isObject && !frames_.back().valueDue;
    if (validate_ && !nameDue) {
        throw InvalidOperationError("Can't write a member name here");
    }
    if (!frames_.empty()) {
        Frame& frame = frames_.back();
        // With validation off a second name may follow a first; its value position is already
        // separated, so no comma is added.
        if (!frame.valueDue) {
            if (frame.hasItems) {
                text_ += ',';
            }
            frame.hasItems = true;
            if (prettyPrint_) {
                NewLine(frames_.size());
            }
        }
        frame.valueDue = true;
    }
    AppendQuoted(text_, name);
    text_ += prettyPrint_ ? ": " : ":";
}

void JsonWriter::EndValue() {
    if (frames_.empty()) {
        rootDone_ = true;
    }
}

void JsonWriter::Write(bool value) {
    BeginValue();
    text_ += value ? "true" : "false";
    EndValue();
}

void JsonWriter::Write(std::int32_t value) {
    BeginValue();
    AppendInteger(text_, value);
    EndValue();
}

void JsonWriter::Write(std::int64_t value) {
    BeginValue();
    AppendInteger(text_, value);
    EndValue();
}

void JsonWriter::Write(std::uint64_t value) {
    BeginValue();
    AppendInteger(text_, value);
    EndValue();
}

void JsonWriter::Write(double value) {
    BeginValue();
    text_ += DoubleText(value);
    EndValue();
}

// Formats the float itself: widened to double, 0.1f would be written as 0.10000000149011612.
void JsonWriter::Write(float value) {
    BeginValue();
    text_ += FloatText(value);
    EndValue();
}

void JsonWriter::Write(std::string_view value) {
    BeginValue();
    AppendQuoted(text_, value);
    EndValue();
}

void JsonWriter::WriteNull() {
    BeginValue();
    text_ += "null";
    EndValue();
}

}  // namespace platform
