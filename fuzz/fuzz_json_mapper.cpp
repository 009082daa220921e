// The JSON mapper and data paths: arbitrary text is mapped to a tree, and a data path read from
// the input is parsed, cut, combined and followed through that tree. Nothing may crash; a mapped
// tree is written as JSON that maps again to the same tree, and a path's pieces add up to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/data/DataPath.h"
#include "foundation/data/DataPathExtensions.h"
#include "foundation/extensions/JsonExtensions.h"
#include "foundation/json/JsonMapperLite.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/json/JsonNode.h"
#include "platform/json/JsonReader.h"

using kelmo::fuzz::Require;
using VeskaEngine::DataPath;

namespace {

platform::JsonNodePtr Map(std::string_view text, bool& refused) {
    refused = false;
    try {
        platform::JsonReader reader(text);
        return JsonMapperLite::ToObject(reader);
    } catch (const platform::FormatError&) {
        refused = true;
        return nullptr;
    }
}

void Paths(std::string_view text, const platform::JsonNodePtr& tree) {
    const DataPath path(text);
    const auto count = static_cast<int>(path._pElements().size());
    Require(path._pIndices().size() == path._pElements().size(), "one index slot per element", text);

    // Cutting a path in two and combining the halves gives it back.
    const int cut = count == 0 ? 0 : static_cast<int>(text.size() % static_cast<std::size_t>(count + 1));
    const DataPath head = path.Subpath(0, cut);
    const DataPath tail = path.Subpath(cut);
    const DataPath joined = DataPath::Combine(head, &tail);
    Require(joined._pElements() == path._pElements() && joined._pIndices() == path._pIndices(),
            "the halves of a path combine to it", text);
    Require(
        DataPath::GetParent(path)._pElements().size() == static_cast<std::size_t>(count == 0 ? 0 : count - 1),
        "a parent has one element less", text);
    (void)DataPath::Combine(path, text);
    (void)DataPath::Combine(path, cut);
    (void)path.Subpath(count + 3, 2);
    try {
        (void)path.Subpath(-1);
        Require(false, "a negative start is refused", text);
    } catch (const platform::ArgumentOutOfRangeError&) {
    }
    (void)VeskaEngine::DataPathExtensions::GetLastElement(path);
    (void)VeskaEngine::DataPathExtensions::GetLastIndex(path);

    (void)Extensions::TryGet(tree, path);
    (void)Extensions::TryGet(tree, path, platform::JsonType::String);
    (void)Extensions::TryGet(tree, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const std::string_view path = input.Piece('\n');
    const std::string_view text = input.Rest();

    bool refused = false;
    const platform::JsonNodePtr tree = Map(text, refused);
    if (tree) {
        const std::string written = tree->ToJson();
        bool again = false;
        const platform::JsonNodePtr remapped = Map(written, again);
        Require(!again, "a mapped tree's text maps again", written);
        Require(platform::JsonNode::Equals(remapped, tree) || (!remapped && tree->Count() == 0),
                "a mapped tree's text maps to the same tree", written);
    }
    Paths(path, tree);
    return 0;
}
