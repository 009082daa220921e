/*
 * Checks helpers that find, add, set and remove child elements in a pugixml tree. The fixture owns
 * the document, and tests pass node handles into it to the helpers, then compare either the
 * handles or the raw printed text. Finding by path ignores letter case, while setting and removing
 * by name need an exact match. The edit tests also pin down which namespace a new element ends up
 * in and that a refused creator leaves no element behind.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "foundation/xml/XmlUtils.h"
#include "platform/core/Errors.h"

using VeskaEngine::XmlUtils;

namespace {

class XmlUtilsFixture : public ::testing::Test {
protected:
    // Loading again replaces the document's content, so nodes from an earlier Load must not be
    // used afterwards.
    pugi::xml_node Load(const char* text) {
        const pugi::xml_parse_result parsed = doc_.load_string(text);
        // This is EXPECT because gtest's fatal assertions need a function that returns void.
        EXPECT_TRUE(parsed) << parsed.description();
        return doc_.document_element();
    }

    static std::string Text(pugi::xml_node node) {
        std::ostringstream out;
        // Raw format adds no indents or line breaks, so the result can be compared with an exact
        // string.
        node.print(out, "", pugi::format_raw);
        return out.str();
    }

    pugi::xml_document doc_;
};

using XmlUtilsFind = XmlUtilsFixture;
using XmlUtilsEdit = XmlUtilsFixture;

}  // namespace

TEST_F(XmlUtilsFind, FirstChildElementSkipsTextAndComments) {
    const pugi::xml_node root = Load("<root>text<!--c--><a id='1'/><b/><a id='2'/></root>");
    // A null predicate accepts the first element, passing over the text and the comment before it.
    EXPECT_STREQ(XmlUtils::FindXmlChild(root, nullptr).name(), "a");
    const pugi::xml_node second = XmlUtils::FindXmlChild(
        root, [](pugi::xml_node e) { return std::string(e.attribute("id").value()) == "2"; });
    EXPECT_STREQ(second.attribute("id").value(), "2");
    EXPECT_FALSE(XmlUtils::FindXmlChild(root, [](pugi::xml_node) { return false; }));
    EXPECT_FALSE(XmlUtils::FindXmlChild(Load("<root>only text</root>"), nullptr));
}

TEST_F(XmlUtilsFind, ElementPathsIgnoreLetterCaseAndMixSeparators) {
    const pugi::xml_node root =
        Load("<root><Config><Audio v='1'/><Video/></Config><config><Audio v='2'/></config></root>");
    // Both Config elements match once case is ignored, and each has an Audio; the first in
    // document order must win, even for the path spelled like the second.
    const pugi::xml_node expected = root.child("Config").child("Audio");
    struct PathCase {
        const char* path;
        bool found;
    };
    // The path starts below the given element, so naming the root itself fails. A leading, doubled
    // or trailing separator makes an empty step, which matches nothing. Either slash separates
    // steps.
    for (const PathCase& c : std::vector<PathCase>{{"Config/Audio", true},
                                                   {"config\\audio", true},
                                                   {"CONFIG/AUDIO", true},
                                                   {"Config\\Audio", true},
                                                   {"/Config", false},
                                                   {"Config//Audio", false},
                                                   {"Config/Audio/", false},
                                                   {"", false},
                                                   {"root/Config", false},
                                                   {"Config/Missing", false}}) {
        SCOPED_TRACE(c.path);
        const pugi::xml_node found = XmlUtils::FindXmlElement(root, c.path);
        if (c.found) {
            // Comparing handles proves it is the same node in the tree, not just one that looks
            // alike.
            EXPECT_EQ(found, expected);
        } else {
            EXPECT_FALSE(found);
        }
    }
    EXPECT_EQ(XmlUtils::FindXmlElement(root, "config"), root.child("Config"));
}

TEST_F(XmlUtilsEdit, AddByNameTakesTheParentsNamespace) {
    const pugi::xml_node root = Load("<root xmlns='urn:a'><p:inner xmlns:p='urn:b'/></root>");
    const pugi::xml_node inDefault = XmlUtils::AddXmlChild(root, "Audio", nullptr);
    EXPECT_EQ(XmlUtils::NamespaceOf(inDefault), "urn:a");
    EXPECT_FALSE(inDefault.attribute("xmlns"));  // inherited, nothing to declare

    const pugi::xml_node inner = root.child("p:inner");
    int calls = 0;
    // The parent is in urn:b through its prefix, but an unprefixed child would inherit the default
    // urn:a. The new element therefore has to declare urn:b itself, as the printed text below
    // shows.
    const pugi::xml_node fromPrefixed = XmlUtils::AddXmlChild(inner, "Audio", [&](pugi::xml_node e) {
        ++calls;
        e.append_attribute("v") = "1";
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(XmlUtils::NamespaceOf(fromPrefixed), "urn:b");
    EXPECT_EQ(Text(inner), "<p:inner xmlns:p=\"urn:b\"><Audio xmlns=\"urn:b\" v=\"1\"/></p:inner>");
    EXPECT_EQ(inner.last_child(), fromPrefixed);
}

TEST_F(XmlUtilsEdit, AddWithCreatorMovesOrCopiesTheElement) {
    const pugi::xml_node root = Load("<root><keep/><spare/></root>");
    // The creator returns an element that is already under this parent. It must end up last
    // without leaving a duplicate; being last already, the printed text stays the same.
    const pugi::xml_node moved = XmlUtils::AddXmlChild(
        root, [&] { return root.child("spare"); }, nullptr);
    EXPECT_EQ(Text(root), "<root><keep/><spare/></root>");
    EXPECT_EQ(root.last_child(), moved);

    pugi::xml_node added;
    {
        // The scratch document is destroyed at the end of this block, so the returned node has to
        // be a copy that lives in the root's document. The checks after the block use it only
        // then.
        pugi::xml_document scratch;
        added = XmlUtils::AddXmlChild(
            root, [&] { return scratch.append_child("made"); }, [](pugi::xml_node e) { e.text() = "hi"; });
    }
    EXPECT_EQ(Text(root), "<root><keep/><spare/><made>hi</made></root>");
    EXPECT_EQ(root.last_child(), added);
}

TEST_F(XmlUtilsEdit, CreatorWithoutElementIsRefused) {
    pugi::xml_node root = Load("<root/>");
    bool called = false;
    const auto action = [&](pugi::xml_node) { called = true; };
    // Caught by hand because the message is checked as well as the type.
    try {
        XmlUtils::AddXmlChild(
            root, [] { return pugi::xml_node(); }, action);
        FAIL() << "no error";
    } catch (const platform::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Failed to create child element");
    }
    // No child matches and the creator is null, so there is nothing to set and the call has to
    // throw.
    EXPECT_THROW(XmlUtils::SetXmlChild(
                     root, [](pugi::xml_node) { return false; }, nullptr, action),
                 platform::InvalidOperationError);
    // The append in the first argument takes effect before the helper refuses, which is why the
    // final text holds an empty child element.
    EXPECT_THROW(XmlUtils::AddXmlChild(
                     root.append_child("child"), [&] { return root; }, action),
                 platform::InvalidOperationError);  // an ancestor cannot become a child
    EXPECT_FALSE(called);
    EXPECT_EQ(Text(root), "<root><child/></root>");
    // A null parent is an error, unlike a search without a match, which returns a null node.
    EXPECT_THROW(XmlUtils::FindXmlChild(pugi::xml_node(), nullptr), platform::ArgumentNullError);
}

TEST_F(XmlUtilsEdit, SetByNameReusesAnExactMatchOrAddsOneInNoNamespace) {
    const pugi::xml_node root = Load("<root xmlns='urn:a'><Audio/></root>");
    int calls = 0;
    // The existing Audio matches by name although it is in urn:a, so the action runs on it and no
    // second one is added.
    XmlUtils::SetXmlChild(root, "Audio", [&](pugi::xml_node e) {
        ++calls;
        e.append_attribute("v") = "1";
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Text(root), "<root xmlns=\"urn:a\"><Audio v=\"1\"/></root>");

    XmlUtils::SetXmlChild(root, "audio", [&](pugi::xml_node) { ++calls; });  // exact names only
    EXPECT_EQ(calls, 2);
    const pugi::xml_node added = root.last_child();
    EXPECT_STREQ(added.name(), "audio");
    // Setting by name creates the element in no namespace, where AddXmlChild by name would take
    // the parent's. Under a default of urn:a this needs an empty xmlns on the new element.
    EXPECT_EQ(XmlUtils::NamespaceOf(added), "");
    EXPECT_EQ(Text(root), "<root xmlns=\"urn:a\"><Audio v=\"1\"/><audio xmlns=\"\"/></root>");
}

TEST_F(XmlUtilsEdit, RemoveTakesOnlyTheFirstMatch) {
    const pugi::xml_node root = Load("<root>t<a n='1'/><b/><a n='2'/><A/></root>");
    XmlUtils::RemoveXmlChild(root, "a");
    EXPECT_EQ(Text(root), "<root>t<b/><a n=\"2\"/><A/></root>");
    // An empty match function accepts the first element, which is now b; the text before it is not
    // an element and stays.
    XmlUtils::RemoveXmlChild(root, XmlUtils::MatchFunc());
    EXPECT_EQ(Text(root), "<root>t<a n=\"2\"/><A/></root>");
    // Removing a name that is not there changes nothing and does not throw.
    XmlUtils::RemoveXmlChild(root, "missing");
    XmlUtils::RemoveXmlChild(root, [](pugi::xml_node e) { return std::string(e.name()) == "A"; });
    EXPECT_EQ(Text(root), "<root>t<a n=\"2\"/></root>");
}
