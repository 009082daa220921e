// The XML helpers over documents parsed from arbitrary text: element paths, finding, adding
// (by name, by copying from another document and by moving within the document), setting and
// removing children, and namespaces. Nothing may crash; a child added by a plain name is in its
// parent's namespace, and a document that the parser reads back still reads back once the
// helpers have changed it.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "foundation/xml/XmlUtils.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"

using kelmo::fuzz::Require;
using VeskaEngine::XmlUtils;

namespace {

bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

void Elements(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child = node.first_child(); child && out.size() < 256; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            out.push_back(child);
            Elements(child, out);
        }
    }
}

std::pair<bool, std::string> ReadsAgain(const pugi::xml_document& document) {
    std::ostringstream written;
    document.save(written, "", pugi::format_raw);
    const std::string out = written.str();
    pugi::xml_document again;
    return {static_cast<bool>(again.load_buffer(out.data(), out.size())), out};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::string_view path = input.Piece('\n');
    const std::string name(input.Piece('\n'));
    const std::string_view text = input.Rest();

    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return 0;
    pugi::xml_document other;
    other.load_buffer(text.data(), text.size());
    // What the parser itself cannot read back is no concern of the helpers.
    const bool readable = ReadsAgain(document).first;

    std::vector<pugi::xml_node> elements;
    Elements(document, elements);
    if (elements.empty())
        return 0;
    for (pugi::xml_node element : elements)
        (void)XmlUtils::NamespaceOf(element);

    pugi::xml_node parent = elements[choice % elements.size()];
    (void)XmlUtils::FindXmlElement(parent, path);
    (void)XmlUtils::FindXmlElement(document.document_element(), path);
    (void)XmlUtils::FindXmlChild(parent, {});
    try {
        (void)XmlUtils::FindXmlElement(pugi::xml_node(), path);
        Require(false, "an empty parent is refused");
    } catch (const platform::ArgumentNullError&) {
    }

    try {
        switch (choice % 6) {
            case 0: {
                pugi::xml_node child = XmlUtils::AddXmlChild(parent, name, {});
                if (PlainName(name)) {
                    Require(XmlUtils::NamespaceOf(child) == XmlUtils::NamespaceOf(parent),
                            "a child added by name is in its parent's namespace", name);
                }
                break;
            }
            case 1: {
                // An element of another document is copied.
                pugi::xml_node source = other.document_element();
                (void)XmlUtils::AddXmlChild(parent, [&] { return source; }, {});
                break;
            }
            case 2: {
                // An element of the same document is moved; the parent or an ancestor cannot be.
                pugi::xml_node moved = elements[(choice / 6) % elements.size()];
                (void)XmlUtils::AddXmlChild(parent, [&] { return moved; }, {});
                break;
            }
            case 3:
                XmlUtils::SetXmlChild(parent, name,
                                      [](pugi::xml_node e) { e.append_attribute("set") = "1"; });
                break;
            case 4:
                XmlUtils::RemoveXmlChild(parent, name);
                break;
            case 5:
                XmlUtils::SetXmlChild(
                    parent,
                    [&](pugi::xml_node e) {
                        return XmlUtils::NamespaceOf(e) == XmlUtils::NamespaceOf(parent);
                    },
                    [&] { return other.document_element(); }, {});
                break;
        }
    } catch (const platform::InvalidOperationError&) {
        // A child that cannot be created or appended is refused.
    }

    if (readable && PlainName(name)) {
        const auto [ok, out] = ReadsAgain(document);
        Require(ok, "the changed document reads again", out);
    }
    return 0;
}
