/*
 * Follows a path through types or live values, one segment at a time, feeding the result of each
 * step into the next. GetValue and SetValue share Step for moving through objects, while GetType
 * makes the same choices on declared types alone. SetValue stops one segment early, because the
 * last segment names the place to store into. A walk ends as soon as a step yields null or no
 * type.
 */
#include "foundation/data/DataPathExtensions.h"

#include "foundation/extensions/ReflectionExtensions.h"

namespace VeskaEngine {

using platform::ReflectedType;
using platform::ReflectedValue;

std::string DataPathExtensions::GetLastElement(const IDataPathReadOnly& dataPath) {
    const auto& elements = dataPath._pElements();
    return elements.empty() ? std::string() : elements.back();
}

std::optional<int> DataPathExtensions::GetLastIndex(const IDataPathReadOnly& dataPath) {
    const auto& indices = dataPath._pIndices();
    return indices.empty() ? std::nullopt : indices.back();
}

ReflectedType DataPathExtensions::GetType(const IDataPathReadOnly& dataPath, const ReflectedType& rootType) {
    ReflectedType current = rootType;
    const auto& elements = dataPath._pElements();
    const auto& indices = dataPath._pIndices();
    // The position inside a list plays no part here: for "items[2].name" the walk goes from the
    // type of items to its element type, then to that of name, whatever the index. An empty type
    // ends the loop, so later segments are never looked up on it.
    for (std::size_t i = 0; i < elements.size() && current; ++i) {
        if (indices[i]) {
            current = Extensions::IsArrayOrList(current) ? Extensions::GetArrayOrListElementType(current)
                                                         : ReflectedType();
        } else {
            current = Extensions::HasFieldOrProperty(current, elements[i], {}, {})
                          ? Extensions::GetFieldOrPropertyType(current, elements[i], false)
                          : ReflectedType();
        }
    }
    return current;
}

ReflectedValue DataPathExtensions::Step(const ReflectedValue& current, const std::string& element,
                                        const std::optional<int>& index) {
    // The index decides the kind of segment, not the text, so a numeric segment is never tried as
    // a member name. Both branches test first, so the access itself runs only on a list or on a
    // member that was found.
    if (index) {
        return Extensions::IsArrayOrList(current) ? Extensions::GetArrayOrListElement(current, *index)
                                                  : ReflectedValue();
    }
    return Extensions::HasFieldOrProperty(current, element, {}, {})
               ? Extensions::GetFieldOrProperty(current, element, false)
               : ReflectedValue();
}

ReflectedValue DataPathExtensions::GetValue(const IDataPathReadOnly& dataPath,
                                            const ReflectedValue& rootObject) {
    ReflectedValue current = rootObject;
    const auto& elements = dataPath._pElements();
    const auto& indices = dataPath._pIndices();
    for (std::size_t i = 0; i < elements.size() && !current.IsNull(); ++i) {
        current = Step(current, elements[i], indices[i]);
    }
    // Whatever null value ended the walk, the caller receives a default-constructed one.
    return current.IsNull() ? ReflectedValue() : current;
}

void DataPathExtensions::SetValue(const IDataPathReadOnly& dataPath, const ReflectedValue& rootObject,
                                  const ReflectedValue& newValue) {
    const auto& elements = dataPath._pElements();
    const auto& indices = dataPath._pIndices();
    if (elements.empty()) {
        return;
    }
    ReflectedValue current = rootObject;
    // Stops before the last segment: for "a.b[2]" it steps through a and b, and element 2 is then
    // stored into the list reached. With a single segment the loop does not run and the store goes
    // straight to the root object.
    for (std::size_t i = 0; i + 1 < elements.size() && !current.IsNull(); ++i) {
        current = Step(current, elements[i], indices[i]);
    }
    // Only the container has to be non-null; `newValue` is handed on without a null test.
    if (current.IsNull()) {
        return;
    }
    const std::string& last = elements.back();
    if (const std::optional<int>& index = indices.back()) {
        if (Extensions::IsArrayOrList(current)) {
            Extensions::SetArrayOrListElement(current, *index, newValue);
        }
    } else if (Extensions::HasFieldOrProperty(current, last, {}, {})) {
        Extensions::SetFieldOrProperty(current, last, newValue, false);
    }
}

}  // namespace VeskaEngine
