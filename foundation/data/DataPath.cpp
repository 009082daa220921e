/*
 * Builds a path from text, a single index or other paths, held as parallel lists of segment texts
 * and optional indices plus the canonical text. Appending goes through the three-argument Add,
 * which extends all three together. Copy instead takes over another path's fields as they are, and
 * RemoveLast cuts one segment back off. The combinators work on a fresh result, so the paths
 * passed in stay untouched.
 */
#include "foundation/data/DataPath.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

namespace VeskaEngine {

DataPath::DataPath() = default;

DataPath::DataPath(std::string_view pathStr) {
    ParsePathStr(pathStr);
}

DataPath::DataPath(int idx) {
    Add(idx);
}

void DataPath::Reset() {
    _elements.clear();
    _indices.clear();
    _fullPath.clear();
}

void DataPath::ParsePathStr(std::string_view pathStr) {
    Reset();
    std::string text;
    text.reserve(pathStr.size());
    for (char c : pathStr) {
        if (c != ' ') {
            text.push_back(c);
        }
    }
    // "a.b[2].c" falls into "a", "b", "2]" and "c"; the closing bracket is left for Add to strip.
    // After a trailing separator `start` equals the text's size, which substr accepts, giving a
    // last empty piece.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(".[", start);
        Add(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
    }
}

void DataPath::Copy(const IDataPathReadOnly& source) {
    _elements = source._pElements();
    _indices = source._pIndices();
    _fullPath = source._pFullPath();
}

void DataPath::Add(std::string_view elem) {
    if (!elem.empty() && elem.back() == ']') {
        elem.remove_suffix(1);
    }
    Add(elem, platform::TryParseInt32(elem));
}

void DataPath::Add(int index) {
    Add(platform::ToText(index), index);
}

// Both lists must grow on every call, even for a name, because readers use one position for both.
void DataPath::Add(std::string_view elem, std::optional<int> index) {
    _elements.emplace_back(elem);
    _indices.push_back(index);
    if (index) {
        _fullPath += '[';
        _fullPath += platform::ToText(*index);
        _fullPath += ']';
    } else if (!_fullPath.empty()) {
        _fullPath += '.';
        _fullPath += elem;
    } else {
        _fullPath += elem;
    }
}

void DataPath::Add(const IDataPathReadOnly& other) {
    // Copy first: `other` may be this path.
    const std::vector<std::string> elements = other._pElements();
    const std::vector<std::optional<int>> indices = other._pIndices();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Add(elements[i], indices[i]);
    }
}

void DataPath::RemoveLast() {
    if (!_elements.empty()) {
        _elements.pop_back();
        _indices.pop_back();
    }
    // A path parsed from empty text has a segment but no text, and back() on an empty string is
    // undefined.
    if (_fullPath.empty()) {
        return;
    }
    const char separator = _fullPath.back() == ']' ? '[' : '.';
    // The search skips the last character: "a.b[2]" is cut at position 3 to "a.b", then to "a",
    // then to nothing. The size test keeps the unsigned subtraction from wrapping.
    const std::size_t found =
        _fullPath.size() >= 2 ? _fullPath.rfind(separator, _fullPath.size() - 2) : std::string::npos;
    _fullPath.erase(found == std::string::npos ? 0 : found);
}

DataPath DataPath::Subpath(int startIndex, int length) const {
    if (startIndex < 0) {
        throw platform::ArgumentOutOfRangeError("startIndex");
    }
    const auto count = static_cast<long long>(_elements.size());
    // Added in 64 bits, since a large `length` could overflow int. Start 1 and length 2 on
    // "a.b[2].c" end at 3, giving "b[2]".
    const long long end =
        length < 0 ? count : std::min<long long>(count, static_cast<long long>(startIndex) + length);
    DataPath result;
    for (long long i = startIndex; i < end; ++i) {
        result.Add(_elements[static_cast<std::size_t>(i)], _indices[static_cast<std::size_t>(i)]);
    }
    return result;
}

DataPath DataPath::Combine(const IDataPathReadOnly& path, std::string_view newElements) {
    DataPath result;
    result.Copy(path);
    // Empty text still parses to one empty name, so combining "a" with "" gives "a.".
    DataPath parsed(newElements);
    result.Add(parsed);
    return result;
}

DataPath DataPath::Combine(const IDataPathReadOnly& path, int newIndex) {
    DataPath result;
    result.Copy(path);
    result.Add(newIndex);
    return result;
}

DataPath DataPath::Combine(const IDataPathReadOnly& path, const IDataPathReadOnly* otherPath) {
    DataPath result;
    result.Copy(path);
    if (otherPath) {
        result.Add(*otherPath);
    }
    return result;
}

DataPath DataPath::GetParent(const IDataPathReadOnly& path) {
    DataPath result;
    result.Copy(path);
    result.RemoveLast();
    return result;
}

}  // namespace VeskaEngine
