// HTTP header lines: arbitrary response-head lines are read as a status line, a header or
// nothing, and arbitrary names and values are offered as request headers. Nothing may crash; a
// read header has a non-empty name up to the first colon, name and value free of surrounding
// blanks, and a request header that is accepted can add no line of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"

using kelmo::fuzz::Require;

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

void CheckTrimmed(std::string_view text, const char* what) {
    Require(text.empty() ||
                (!Blank(text.front()) && !Blank(text.back()) && text.back() != '\r' && text.back() != '\n'),
            what, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const std::string_view name = input.Piece('\0');
    const std::string_view value = input.Piece('\0');
    const std::string_view lines = input.Rest();

    // The transfer hands the head over line by line, each with its line end.
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        end = end == std::string_view::npos ? lines.size() : end + 1;
        const platform::HttpHeadLine read = platform::ReadHttpHeadLine(lines.substr(start, end - start));
        start = end;
        if (read.kind == platform::HttpHeadLine::Kind::Header) {
            Require(!read.header.name.empty(), "a header has a name");
            CheckTrimmed(read.header.name, "a header name is trimmed");
            CheckTrimmed(read.header.value, "a header value is trimmed");
            Require(read.header.name.find(':') == std::string::npos, "a header name ends at the first colon",
                    read.header.name);
        } else if (read.kind == platform::HttpHeadLine::Kind::Status) {
            Require(read.status.rfind("HTTP/", 0) == 0, "a status line starts with the protocol",
                    read.status);
        }
    }

    platform::HttpRequest request = platform::HttpRequest::Get("http://example.test/");
    try {
        request.SetRequestHeader(name, value);
        Require(
            !name.empty() && name.find_first_of(std::string_view(":\r\n \t\0", 6)) == std::string_view::npos,
            "an accepted header name is a token", name);
        Require(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
                "an accepted header value holds no line break", value);
        Require(request.GetRequestHeader(name) == std::string(value), "an accepted header reads back", name);
    } catch (const platform::ArgumentError&) {
    }
    return 0;
}
