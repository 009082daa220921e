/*
 * Searches and edits the children of one pugixml element and writes the namespace declarations
 * that pugixml itself does not manage. Searches run through the predicate form of FindXmlChild,
 * which also makes the parent check for the set and remove calls. Additions by name append first,
 * then declare the namespace, then run the caller's action; additions through a creator get no
 * declaration. No state is kept between calls, and a namespace view handed out points into the
 * document's own attribute text.
 */
#include "foundation/xml/XmlUtils.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/text/TextCase.h"

namespace VeskaEngine {

namespace {

void RequireElement(pugi::xml_node parentElem) {
    // An empty handle has type node_null, so this one test rejects it along with document, text
    // and comment nodes.
    if (parentElem.type() != pugi::node_element) {
        throw platform::ArgumentNullError("parentElem");
    }
}

std::string_view PrefixOf(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

// The namespace the prefix is bound to at `element`, by its own declarations or its ancestors'.
std::string_view ResolvePrefix(pugi::xml_node element, std::string_view prefix) {
    const std::string attributeName = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // The nearest declaration wins even when its value is empty, so xmlns="" on an element hides
    // an outer xmlns="urn:a" and gives the same empty result as finding none.
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
        if (const pugi::xml_attribute declaration = node.attribute(attributeName.c_str())) {
            return declaration.value();
        }
    }
    return {};
}

// Declares on `element` whatever puts it in `wanted`, unless it is already there. A prefixed
// name cannot be taken out of its namespace, so only an unprefixed one is moved to none.
void PlaceInNamespace(pugi::xml_node element, std::string_view wanted) {
    const std::string_view prefix = PrefixOf(element.name());
    if (ResolvePrefix(element, prefix) == wanted || (!prefix.empty() && wanted.empty())) {
        return;
    }
    const std::string attributeName = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // Appending cannot duplicate a declaration because the sole caller passes an element it has
    // just created, which has no attributes yet.
    element.append_attribute(attributeName.c_str()).set_value(std::string(wanted).c_str());
}

// Appends an element named `name` in the namespace `wanted` and sets it up.
pugi::xml_node AppendNamedChild(pugi::xml_node parentElem, std::string_view name, std::string_view wanted,
                                const XmlUtils::SetAction& setAction) {
    pugi::xml_node child = parentElem.append_child(std::string(name).c_str());
    if (!child) {
        throw platform::InvalidOperationError("Failed to create child element");
    }
    // The child must already be attached, since its prefix is resolved through its ancestors.
    PlaceInNamespace(child, wanted);
    if (setAction) {
        setAction(child);
    }
    return child;
}

XmlUtils::MatchFunc NamedExactly(std::string_view childName) {
    // The name is copied into the closure because the predicate outlives this call. The comparison
    // includes the prefix, so "item" does not match "p:item".
    return [name = std::string(childName)](pugi::xml_node element) { return name == element.name(); };
}

}  // namespace

std::string_view XmlUtils::NamespaceOf(pugi::xml_node element) {
    if (element.type() != pugi::node_element) {
        return {};
    }
    return ResolvePrefix(element, PrefixOf(element.name()));
}

pugi::xml_node XmlUtils::FindXmlChild(pugi::xml_node parentElem, const MatchFunc& match) {
    RequireElement(parentElem);
    for (pugi::xml_node child = parentElem.first_child(); child; child = child.next_sibling()) {
        // An empty std::function throws when called, so it is tested before use.
        if (child.type() == pugi::node_element && (!match || match(child))) {
            return child;
        }
    }
    return {};
}

pugi::xml_node XmlUtils::FindXmlElement(pugi::xml_node parentElem, std::string_view elementPath) {
    RequireElement(parentElem);
    if (elementPath.empty()) {
        return {};
    }
    pugi::xml_node current = parentElem;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = elementPath.find_first_of("/\\", start);
        const std::string_view piece =
            elementPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // For "a/" the second round starts at the end of the path, gets an empty piece and so
        // yields no element. The first match is followed without backtracking: a second "a" is not
        // tried when the first lacks the next piece.
        current = piece.empty() ? pugi::xml_node() : FindXmlChild(current, [piece](pugi::xml_node element) {
            return platform::EqualsOrdinalIgnoreCase(element.name(), piece);
        });
        // Returning on a miss also keeps the next round from passing an empty handle to
        // FindXmlChild, which would throw.
        if (!current || end == std::string_view::npos) {
            return current;
        }
        start = end + 1;
    }
}

pugi::xml_node XmlUtils::AddXmlChild(pugi::xml_node parentElem, const CreateFunc& createFunc,
                                     const SetAction& setAction) {
    RequireElement(parentElem);
    const pugi::xml_node created = createFunc ? createFunc() : pugi::xml_node();
    if (created.type() != pugi::node_element) {
        throw platform::InvalidOperationError("Failed to create child element");
    }
    // pugixml moves nodes only within one document, hence the root comparison. After a copy,
    // `created` still names the source node, so the action and the caller must get `child`.
    const pugi::xml_node child = created.root() == parentElem.root() ? parentElem.append_move(created)
                                                                     : parentElem.append_copy(created);
    if (!child) {
        throw platform::InvalidOperationError("Failed to append child element");
    }
    if (setAction) {
        setAction(child);
    }
    return child;
}

pugi::xml_node XmlUtils::AddXmlChild(pugi::xml_node parentElem, std::string_view childName,
                                     const SetAction& setAction) {
    RequireElement(parentElem);
    // Under p:root with p bound to "urn:a", a child "item" is given xmlns="urn:a" rather than the
    // prefix.
    return AppendNamedChild(parentElem, childName, std::string(NamespaceOf(parentElem)), setAction);
}

void XmlUtils::SetXmlChild(pugi::xml_node parentElem, const MatchFunc& findPred, const CreateFunc& createFunc,
                           const SetAction& setAction) {
    if (const pugi::xml_node found = FindXmlChild(parentElem, findPred)) {
        if (setAction) {
            setAction(found);
        }
        return;
    }
    AddXmlChild(parentElem, createFunc, setAction);
}

void XmlUtils::SetXmlChild(pugi::xml_node parentElem, std::string_view childName,
                           const SetAction& setAction) {
    if (const pugi::xml_node found = FindXmlChild(parentElem, NamedExactly(childName))) {
        if (setAction) {
            setAction(found);
        }
        return;
    }
    // Under a parent whose default namespace is "urn:a", a new "item" gets xmlns="". A later call
    // still finds it, because the search compares names and not namespaces.
    AppendNamedChild(parentElem, childName, {}, setAction);
}

void XmlUtils::RemoveXmlChild(pugi::xml_node parentElem, const MatchFunc& findPred) {
    if (const pugi::xml_node found = FindXmlChild(parentElem, findPred)) {
        parentElem.remove_child(found);
    }
}

void XmlUtils::RemoveXmlChild(pugi::xml_node parentElem, std::string_view childName) {
    RemoveXmlChild(parentElem, NamedExactly(childName));
}

}  // namespace VeskaEngine
