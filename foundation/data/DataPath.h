#pragma once
// DataPath: a parsed member path such as "a.b[2].c" naming one value deep inside an object
// graph (DataPathExtensions) or a JSON tree (Extensions::TryGet): a chain of member names and
// list indices, kept beside a canonical text form.
//
// Grammar: blanks (U+0020 only) are dropped, then the text is split at every "." and "["
// keeping empty pieces; one trailing "]" is dropped from each piece; a piece that parses as a
// signed 32-bit decimal integer (sign and surrounding white space allowed) is an index, any
// other piece a name. So "a.2", "a[2]" and "a[2" are the same path, "a[x]" is the name x, and
// the empty text is one empty name (a path that is not empty but whose text is).
//
// Canonical text: "[N]" per index, "." + name per name ("name" alone when nothing precedes
// it, nothing for an empty name in front): "a.b[2].c", "[0].x", "a..b".
//
// A path never changes once built; every combinator returns a new one. Paths are plain values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VeskaEngine {

class DataPath;

/// The read-only view of a path that consumers take.
class IDataPathReadOnly {
public:
    virtual ~IDataPathReadOnly() = default;
    /// The segment texts in path order (an index segment as written: "02", "+3").
    virtual const std::vector<std::string>& _pElements() const = 0;
    /// Parallel to `_pElements`: the index of an index segment, no value for a name.
    virtual const std::vector<std::optional<int>>& _pIndices() const = 0;
    /// The canonical text.
    virtual const std::string& _pFullPath() const = 0;
    /// The segments from `startIndex` up to, not including, `startIndex + length` (a negative
    /// `length` means to the end; the end is clamped, a start at or past it gives the empty
    /// path), with the canonical text rebuilt. A negative `startIndex` throws
    /// `ArgumentOutOfRangeError`.
    virtual DataPath Subpath(int startIndex, int length = -1) const = 0;
};

class DataPath final : public IDataPathReadOnly {
public:
    /// The empty path: no segments, empty text.
    DataPath();
    /// Parses `pathStr` (grammar above).
    explicit DataPath(std::string_view pathStr);
    /// One index segment.
    explicit DataPath(int idx);

    DataPath(const DataPath&) = default;
    DataPath& operator=(const DataPath&) = default;
    DataPath(DataPath&&) noexcept = default;
    DataPath& operator=(DataPath&&) noexcept = default;

    const std::vector<std::string>& _pElements() const override { return _elements; }
    const std::vector<std::optional<int>>& _pIndices() const override { return _indices; }
    const std::string& _pFullPath() const override { return _fullPath; }
    DataPath Subpath(int startIndex, int length = -1) const override;
    /// No segments.
    bool _pIsEmpty() const { return _elements.empty(); }
    /// The canonical text.
    std::string ToString() const { return _fullPath; }

    /// `path` followed by the segments parsed from `newElements`.
    static DataPath Combine(const IDataPathReadOnly& path, std::string_view newElements);
    /// `path` followed by one index segment.
    static DataPath Combine(const IDataPathReadOnly& path, int newIndex);
    /// `path` followed by every segment of `otherPath`; a null `otherPath` adds nothing.
    static DataPath Combine(const IDataPathReadOnly& path, const IDataPathReadOnly* otherPath);
    /// `path` without its last segment; the empty path stays empty.
    static DataPath GetParent(const IDataPathReadOnly& path);

    friend bool operator==(const DataPath& a, const DataPath& b) {
        return a._elements == b._elements && a._indices == b._indices && a._fullPath == b._fullPath;
    }

private:
    void Reset();
    void ParsePathStr(std::string_view pathStr);
    void Copy(const IDataPathReadOnly& source);
    /// A name or index piece as written.
    void Add(std::string_view elem);
    void Add(int index);
    void Add(std::string_view elem, std::optional<int> index);
    void Add(const IDataPathReadOnly& other);
    void RemoveLast();

    std::vector<std::string> _elements;
    std::vector<std::optional<int>> _indices;
    std::string _fullPath;
};

}  // namespace VeskaEngine
