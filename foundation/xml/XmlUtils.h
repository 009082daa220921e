#pragma once
// XmlUtils: small operations on the child elements of one parent element of an XML document.
// Every operation looks only at the direct children of `parentElem` and only at elements
// (text, comments and other nodes are skipped), in document order.
//
// Elements are `pugi::xml_node` handles; an empty handle is "no element". `parentElem` must
// be an element: an empty handle throws `ArgumentNullError`. Finding nothing is not an error:
// the find operations give an empty handle and the remove operations do nothing.
//
// Namespaces: an element's namespace is the one its name's prefix (or, without a prefix, the
// default namespace) is bound to by the nearest `xmlns` declaration on it or its ancestors.
// A child created "in a namespace" gets the declaration it needs to be in it.

#include <functional>
#include <string_view>

#include <pugixml.hpp>

namespace VeskaEngine {

class XmlUtils {
public:
    using MatchFunc = std::function<bool(pugi::xml_node element)>;
    /// Gives a new element, or an empty handle. An element of the parent's document is moved
    /// under the parent; one of another document is copied there (its document may end after
    /// the call).
    using CreateFunc = std::function<pugi::xml_node()>;
    using SetAction = std::function<void(pugi::xml_node element)>;

    /// The first child element that `match` accepts (any child element for an empty `match`).
    static pugi::xml_node FindXmlChild(pugi::xml_node parentElem, const MatchFunc& match);

    /// Follows a path of element names split at "/" and "\" (mixed freely), each piece naming
    /// the first child element whose name equals it ignoring ASCII letter case. An empty path,
    /// an empty piece (a leading, trailing or doubled separator) or a missing element gives an
    /// empty handle. The first piece names a child of `parentElem`, never `parentElem` itself.
    static pugi::xml_node FindXmlElement(pugi::xml_node parentElem, std::string_view elementPath);

    /// Appends the element `createFunc` gives as the last child of `parentElem`, then calls
    /// `setAction` (when set) with it, and returns it. Throws `InvalidOperationError` "Failed to
    /// create child element" when the creator gives no element (nothing is appended and the
    /// action is not called), and "Failed to append child element" when the element cannot go
    /// there (it is `parentElem` or one of its ancestors).
    static pugi::xml_node AddXmlChild(pugi::xml_node parentElem, const CreateFunc& createFunc,
                                      const SetAction& setAction);
    /// As above with an element named `childName` in `parentElem`'s namespace.
    static pugi::xml_node AddXmlChild(pugi::xml_node parentElem, std::string_view childName,
                                      const SetAction& setAction);

    /// Calls `setAction` with the child `FindXmlChild(parentElem, findPred)` finds, or else
    /// adds one with `AddXmlChild(parentElem, createFunc, setAction)`.
    static void SetXmlChild(pugi::xml_node parentElem, const MatchFunc& findPred,
                            const CreateFunc& createFunc, const SetAction& setAction);
    /// As above for the first child element named exactly `childName` (letter case included),
    /// creating one in no namespace when there is none.
    static void SetXmlChild(pugi::xml_node parentElem, std::string_view childName,
                            const SetAction& setAction);

    /// Removes the first child element `FindXmlChild(parentElem, findPred)` finds, if any.
    static void RemoveXmlChild(pugi::xml_node parentElem, const MatchFunc& findPred);
    /// Removes the first child element named exactly `childName`, if any.
    static void RemoveXmlChild(pugi::xml_node parentElem, std::string_view childName);

    /// The namespace `element` is in (empty for none).
    static std::string_view NamespaceOf(pugi::xml_node element);
};

}  // namespace VeskaEngine
