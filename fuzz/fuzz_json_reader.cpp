// Feeds arbitrary bytes to the JSON token reader and to the whole-text parse. No input may
// crash either; whatever parses must be written back, compact and pretty, as text that parses
// again to an equal tree and is written again to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/json/JsonNode.h"
#include "platform/json/JsonReader.h"

namespace {

void Require(bool holds, const char* what, const std::string& text) {
    if (!holds) {
        std::fprintf(stderr, "round trip broken (%s) for: %s\n", what, text.c_str());
        std::abort();
    }
}

std::string Write(const platform::JsonNodePtr& node, bool pretty) {
    if (!node) {
        return "null";
    }
    return pretty ? node->ToPrettyJson() : node->ToJson();
}

// Reads every token and every value it carries, as a consumer of the token stream does.
void DrainReader(std::string_view text) {
    try {
        platform::JsonReader reader(text);
        std::size_t bytes = 0;
        while (reader.Read()) {
            switch (reader.token()) {
                case platform::JsonToken::PropertyName:
                case platform::JsonToken::String:
                    bytes += reader.stringValue().size();
                    break;
                case platform::JsonToken::Int:
                    bytes += static_cast<std::size_t>(reader.intValue() & 1);
                    break;
                case platform::JsonToken::Long:
                    bytes += static_cast<std::size_t>(reader.longValue() & 1);
                    break;
                case platform::JsonToken::Double:
                    bytes += reader.doubleValue() > 0 ? 1 : 0;
                    break;
                case platform::JsonToken::Boolean:
                    bytes += reader.booleanValue() ? 1 : 0;
                    break;
                default:
                    break;
            }
        }
        (void)bytes;
    } catch (const platform::FormatError&) {
        // Malformed input is reported, which is all that is asked of it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DrainReader(text);

    platform::JsonNodePtr tree;
    try {
        tree = platform::JsonNode::Parse(text);
    } catch (const platform::FormatError&) {
        return 0;
    }

    const std::string compact = Write(tree, false);
    const std::string pretty = Write(tree, true);
    platform::JsonNodePtr fromCompact;
    platform::JsonNodePtr fromPretty;
    try {
        fromCompact = platform::JsonNode::Parse(compact);
        fromPretty = platform::JsonNode::Parse(pretty);
    } catch (const platform::FormatError& error) {
        Require(false, error.what(), compact);
    }
    Require(platform::JsonNode::Equals(fromCompact, tree), "compact text reads as another tree", compact);
    Require(platform::JsonNode::Equals(fromPretty, tree), "pretty text reads as another tree", pretty);
    Require(Write(fromCompact, false) == compact, "compact text is not stable", compact);
    Require(Write(fromPretty, true) == pretty, "pretty text is not stable", pretty);
    return 0;
}
