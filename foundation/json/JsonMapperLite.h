#pragma once
// JsonMapperLite: turns the token stream of a JSON text into a tree of JSON nodes, every value
// a node of the matching kind, with three rules of its own that lose information:
// - a JSON null inside an object becomes the string node "Null";
// - a JSON null inside an array is dropped;
// - an empty object becomes an unset node (it never receives a member), and a text that
//   stores nothing at all (an empty object or array at the root) gives null.
// A member name that occurs twice keeps the value read last, where the name first appeared.
//
// Malformed text and nesting beyond `kJsonMaxDepth` are refused by the token reader with its
// `FormatError`, which reaches the caller unchanged; input that ends inside a container gives
// what was built so far. Static state: one mapping at a time (main thread only).

#include "platform/json/JsonNode.h"
#include "platform/json/JsonReader.h"

class JsonMapperLite {
public:
    /// When true, every step logs what it found at info level. Off unless a caller sets it.
    static bool DO_DEBUG;

    /// Reads the whole token stream: the root node, or null when nothing was stored or the
    /// first token is neither an object nor an array start (logged as the error
    /// "Unexpected Token when reading JSONData").
    static platform::JsonNodePtr ToObject(platform::JsonReader& reader);

private:
    /// Called after an object start; reads up to and including the matching end.
    static platform::JsonNodePtr ParseObject(platform::JsonReader& reader);
    /// Called after an array start; makes `arrayRoot` (a new node when null) an empty array and
    /// fills it up to and including the matching end.
    static void parseArray(platform::JsonReader& reader, platform::JsonNodePtr& arrayRoot);

    /// Set whenever a value is stored during one `ToObject` call.
    static bool _loadedAnything;
};
