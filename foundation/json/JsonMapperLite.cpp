/*
 * Builds a node tree from a token reader by recursive descent, in a single forward pass. The root
 * loop hands each top-level container to the object or array parser; these call each other for
 * nested containers and consume the matching end token before returning, so the caller's next read
 * lands just after the container. A static flag, cleared when a mapping starts and set wherever a
 * member or element is stored, decides whether the tree or null is returned.
 */
#include "foundation/json/JsonMapperLite.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/text/NumberText.h"

using platform::JsonNode;
using platform::JsonNodePtr;
using platform::JsonReader;
using platform::JsonToken;

bool JsonMapperLite::DO_DEBUG = false;
bool JsonMapperLite::_loadedAnything = false;

namespace {

void Debug(const std::string& message) {
    if (JsonMapperLite::DO_DEBUG) {
        platform::Log::Info(message);
    }
}

// The scalar node of the current token and its text for the debug log; null for other tokens.
JsonNodePtr ScalarNode(const JsonReader& reader, std::string& text) {
    switch (reader.token()) {
        case JsonToken::Int:
            text = platform::ToText(reader.intValue());
            return JsonNode::FromInt(reader.intValue());
        case JsonToken::Long:
            text = platform::ToText(reader.longValue());
            return JsonNode::FromLong(reader.longValue());
        case JsonToken::Double:
            text = platform::ToText(reader.doubleValue());
            return JsonNode::FromDouble(reader.doubleValue());
        case JsonToken::String:
            text = reader.stringValue();
            return JsonNode::FromString(reader.stringValue());
        case JsonToken::Boolean:
            text = platform::ToText(reader.booleanValue());
            return JsonNode::FromBoolean(reader.booleanValue());
        default:
            return nullptr;
    }
}

// The one caller passes nothing but the five scalar tokens, so the default branch stands for
// Boolean; a new scalar kind needs its own case here.
const char* ObjectScalarLabel(JsonToken token) {
    switch (token) {
        case JsonToken::Int:
            return "JsonMapperLite: Int found [";
        case JsonToken::Long:
            return "JsonMapperLite: Long found [";
        case JsonToken::Double:
            return "JsonMapperLite: Double found [";
        case JsonToken::String:
            return "JsonMapperLite: String found [";
        default:
            return "JsonMapperLite: Boolean found [";
    }
}

const char* ArrayScalarLabel(JsonToken token) {
    switch (token) {
        case JsonToken::Int:
            return "JsonMapperLite: Array int found [";
        case JsonToken::Long:
            return "JsonMapperLite: Array long found [";
        case JsonToken::Double:
            return "JsonMapperLite: Array double found [";
        case JsonToken::String:
            return "JsonMapperLite: Array string found [";
        default:
            return "JsonMapperLite: Array bool found [";
    }
}

}  // namespace

JsonNodePtr JsonMapperLite::ToObject(JsonReader& reader) {
    // The flag outlives a call, so without this reset an empty object read after a filled one
    // would return its empty root instead of null.
    _loadedAnything = false;
    JsonNodePtr root;
    while (reader.Read()) {
        const JsonToken token = reader.token();
        if (token == JsonToken::ObjectEnd) {
            continue;
        }
        // A bare scalar root such as 42 ends here, and so does a stray token after a finished
        // root, in which case the tree built so far is given up too.
        if (token != JsonToken::ObjectStart && token != JsonToken::ArrayStart) {
            platform::Log::Error("Unexpected Token when reading JSONData");
            return nullptr;
        }
        Debug(std::string("JsonMapperLite: Json checked and started with a ") +
              (token == JsonToken::ObjectStart ? "Object" : "Array") + ".");
        if (token == JsonToken::ArrayStart) {
            // Passed by reference: a null root gets a new node, but after an earlier root the
            // elements go into that same node. An object root replaces it instead.
            parseArray(reader, root);
        } else {
            root = ParseObject(reader);
        }
    }
    // [null] gives null here, since the dropped element never sets the flag, whereas [[]] gives an
    // array holding one empty array.
    return _loadedAnything ? root : nullptr;
}

JsonNodePtr JsonMapperLite::ParseObject(JsonReader& reader) {
    JsonNodePtr node = JsonNode::Create();
    // Carries the last property name over to the iteration where its value arrives. Being local to
    // each call, it survives the parsing of a nested object that reads names of its own.
    std::string name;
    while (reader.Read()) {
        const JsonToken token = reader.token();
        std::string text;
        switch (token) {
            case JsonToken::PropertyName:
                name = reader.stringValue();
                Debug("JsonMapperLite: Property name found [" + name + "]");
                break;
            case JsonToken::ObjectStart:
                Debug("JsonMapperLite: Object Started");
                node->Set(name, ParseObject(reader));
                _loadedAnything = true;
                break;
            case JsonToken::ArrayStart: {
                _loadedAnything = true;
                // Starts null so that parseArray makes a fresh node; for {"a": [1, null]} it comes
                // back holding just 1 and is stored under a.
                JsonNodePtr array;
                parseArray(reader, array);
                node->Set(name, array);
                break;
            }
            case JsonToken::Int:
            case JsonToken::Long:
            case JsonToken::Double:
            case JsonToken::String:
            case JsonToken::Boolean:
                // ScalarNode fills text as a side effect, so it has to run before the debug line
                // uses it.
                node->Set(name, ScalarNode(reader, text));
                Debug(ObjectScalarLabel(token) + text + "]");
                _loadedAnything = true;
                break;
            case JsonToken::Null:
                node->Set(name, JsonNode::FromString("Null"));
                Debug("JsonMapperLite: String found [Null]");
                _loadedAnything = true;
                break;
            case JsonToken::ObjectEnd:
                Debug("JsonMapperLite: Object Ended");
                return node;
            default:
                platform::Log::Warning("Unhandled Token: " + std::string(platform::ToString(token)));
                break;
        }
    }
    return node;
}

void JsonMapperLite::parseArray(JsonReader& reader, JsonNodePtr& arrayRoot) {
    if (!arrayRoot) {
        arrayRoot = JsonNode::Create();
    }
    // Set before an element is read, so an array that stays empty is still typed as an array;
    // ParseObject makes no such call for its node.
    arrayRoot->SetType(platform::JsonType::Array);
    Debug("JsonMapperLite: Array Started");
    while (reader.Read()) {
        const JsonToken token = reader.token();
        std::string text;
        switch (token) {
            case JsonToken::ObjectStart:
                Debug("JsonMapperLite: Array Object Started");
                arrayRoot->Add(ParseObject(reader));
                _loadedAnything = true;
                break;
            case JsonToken::ArrayStart: {
                JsonNodePtr nested;
                parseArray(reader, nested);
                arrayRoot->Add(nested);
                _loadedAnything = true;
                break;
            }
            case JsonToken::Int:
            case JsonToken::Long:
            case JsonToken::Double:
            case JsonToken::String:
            case JsonToken::Boolean: {
                JsonNodePtr element = ScalarNode(reader, text);
                Debug(ArrayScalarLabel(token) + text + "]");
                arrayRoot->Add(std::move(element));
                _loadedAnything = true;
                break;
            }
            case JsonToken::ArrayEnd:
                Debug("JsonMapperLite: Array Ended");
                return;
            // A null element lands here without a warning, and later elements move down: [1, null,
            // 2] becomes [1, 2].
            default:
                break;
        }
    }
}
