#pragma once
// DataPathExtensions: data paths applied to object graphs through member access by name
// (Extensions, reflection): reading a value, writing one, and finding the declared type at the
// end of a path. Each name segment is looked up as a field, else a property, with no type
// restriction; each index segment needs a list. Nothing is logged: a walk that cannot go on
// (a missing member, an index on something that is no list or outside it, null on the way)
// gives null and stores nothing.
//
// Values reached through a property are copies of the property's value, so a store below a
// property changes that copy only.

#include <optional>
#include <string>

#include "foundation/data/DataPath.h"
#include "platform/reflect/ReflectedValue.h"

namespace VeskaEngine {

class DataPathExtensions {
public:
    /// The last segment's text; empty for the empty path.
    static std::string GetLastElement(const IDataPathReadOnly& dataPath);
    /// The last segment's index; none for a name segment and for the empty path.
    static std::optional<int> GetLastIndex(const IDataPathReadOnly& dataPath);

    /// The declared type reached by following the path from `rootType` (`rootType` itself for
    /// the empty path), or no type.
    static platform::ReflectedType GetType(const IDataPathReadOnly& dataPath,
                                           const platform::ReflectedType& rootType);
    /// The value reached by following the path from `rootObject` (`rootObject` for the empty
    /// path), in place where it lies in the graph, or null.
    static platform::ReflectedValue GetValue(const IDataPathReadOnly& dataPath,
                                             const platform::ReflectedValue& rootObject);
    /// Stores `newValue` at the end of the path (through the conversion rules of
    /// `Extensions::SetFieldOrProperty`, messages off). The empty path stores nothing.
    static void SetValue(const IDataPathReadOnly& dataPath, const platform::ReflectedValue& rootObject,
                         const platform::ReflectedValue& newValue);

private:
    /// One step of a value walk; null when it cannot go on.
    static platform::ReflectedValue Step(const platform::ReflectedValue& current, const std::string& element,
                                         const std::optional<int>& index);
};

}  // namespace VeskaEngine
