/*
 * Checks how DataPath splits text into segments and writes them back in one canonical form. A path
 * keeps two parallel lists, the segment texts and their optional integer indices, and the full
 * text follows from them: an index is written in brackets, a name after a dot. Combining, taking
 * the parent and cutting subpaths give new paths, which must keep both lists and the text in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/data/DataPath.h"
#include "platform/core/Errors.h"

using VeskaEngine::DataPath;

namespace {

// The elements are the segment texts as parsed, indices holds one entry for each of them, and
// fullPath is the text after normalising, which may differ from the input.
struct ParseCase {
    const char* text;
    std::vector<std::string> elements;
    std::vector<std::optional<int>> indices;
    const char* fullPath;
};

// Marks a segment that is a name and so has no index.
constexpr std::nullopt_t kName = std::nullopt;

}  // namespace

TEST(DataPath, ParsesNamesAndIndicesIntoCanonicalText) {
    // Whether a segment is an index depends on its text and not on its brackets: "a.1" becomes
    // "a[1]", while "a[x]" becomes "a.x". 2147483648 is one more than an int holds, so it stays a
    // name. "a[01]" keeps the element "01" but prints its number, giving "a[1]". Text that opens
    // with a bracket gets an empty name in front, so "[0].x" has three segments.
    const std::vector<ParseCase> cases = {
        {"a.b[2].c", {"a", "b", "2", "c"}, {kName, kName, 2, kName}, "a.b[2].c"},
        {" a . b [ 1 ] ", {"a", "b", "1"}, {kName, kName, 1}, "a.b[1]"},
        {"a.1", {"a", "1"}, {kName, 1}, "a[1]"},
        {"a[1", {"a", "1"}, {kName, 1}, "a[1]"},
        {"a[01]", {"a", "01"}, {kName, 1}, "a[1]"},
        {"a[+3]", {"a", "+3"}, {kName, 3}, "a[3]"},
        {"a[2][3]", {"a", "2", "3"}, {kName, 2, 3}, "a[2][3]"},
        {"[0].x", {"", "0", "x"}, {kName, 0, kName}, "[0].x"},
        {"a..b", {"a", "", "b"}, {kName, kName, kName}, "a..b"},
        {".a", {"", "a"}, {kName, kName}, "a"},
        {"", {""}, {kName}, ""},
        {"a[-1]", {"a", "-1"}, {kName, -1}, "a[-1]"},
        {"a[x]", {"a", "x"}, {kName, kName}, "a.x"},
        {"a]", {"a"}, {kName}, "a"},
        {"a[]", {"a", ""}, {kName, kName}, "a."},
        {"a[2147483648]", {"a", "2147483648"}, {kName, kName}, "a.2147483648"},
        {"a[\t7\t]", {"a", "\t7\t"}, {kName, 7}, "a[7]"},
        {"a[1]]", {"a", "1]"}, {kName, kName}, "a.1]"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const DataPath path(c.text);
        EXPECT_EQ(path._pElements(), c.elements);
        EXPECT_EQ(path._pIndices(), c.indices);
        EXPECT_EQ(path._pFullPath(), c.fullPath);
        EXPECT_EQ(path.ToString(), c.fullPath);
        // Even "" is not an empty path, since it parses to one empty name.
        EXPECT_FALSE(path._pIsEmpty());
    }
}

TEST(DataPath, EmptyAndIndexConstructors) {
    const DataPath empty;
    EXPECT_TRUE(empty._pIsEmpty());
    EXPECT_EQ(empty._pFullPath(), "");
    // Built from a number, the path has a single segment, without the empty name that parsing
    // "[-4]" would put in front.
    const DataPath index(-4);
    EXPECT_EQ(index._pElements(), std::vector<std::string>{"-4"});
    EXPECT_EQ(index._pIndices(), std::vector<std::optional<int>>{-4});
    EXPECT_EQ(index._pFullPath(), "[-4]");
}

TEST(DataPath, CombinatorsCopyAndLeaveTheirArgumentsAlone) {
    const DataPath base("a.b");
    EXPECT_EQ(DataPath::Combine(base, "c[1]")._pFullPath(), "a.b.c[1]");
    EXPECT_EQ(DataPath::Combine(base, 3)._pFullPath(), "a.b[3]");
    const DataPath other("[0].x");
    // "[0].x" begins with an empty name, which shows as a dot once something precedes it.
    EXPECT_EQ(DataPath::Combine(base, &other)._pFullPath(), "a.b.[0].x");
    EXPECT_EQ(DataPath::Combine(base, &other)._pElements(),
              (std::vector<std::string>{"a", "b", "", "0", "x"}));
    // A null second path adds nothing. Passing base as both arguments must append its two segments
    // once and then stop.
    EXPECT_EQ(DataPath::Combine(base, nullptr), base);
    EXPECT_EQ(DataPath::Combine(base, &base)._pFullPath(), "a.b.a.b");
    // With nothing in front, the first name gets no leading dot.
    EXPECT_EQ(DataPath::Combine(DataPath(), "x")._pFullPath(), "x");
    EXPECT_EQ(DataPath::Combine(DataPath(), 2)._pFullPath(), "[2]");
    // Checked after all the calls above, so a combination that changed base in place would show
    // here.
    EXPECT_EQ(base._pFullPath(), "a.b");
    EXPECT_EQ(base._pElements().size(), 2u);
}

TEST(DataPath, ParentDropsTheLastSegmentAndItsText) {
    struct ParentCase {
        const char* text;
        const char* parent;
        std::size_t segments;
    };
    // Segments are dropped, not characters, so "ab" leaves nothing. "a.b[2]" loses "[2]" with both
    // brackets, and "a..b" leaves "a" and an empty name, written "a.".
    for (const ParentCase& c : std::vector<ParentCase>{{"a.b[2]", "a.b", 2},
                                                       {"a.b", "a", 1},
                                                       {"a", "", 0},
                                                       {"ab", "", 0},
                                                       {"[2]", "", 1},  // the empty name in front stays
                                                       {"[0].x", "[0]", 2},
                                                       {"a..b", "a.", 2}}) {
        SCOPED_TRACE(c.text);
        const DataPath parent = DataPath::GetParent(DataPath(c.text));
        EXPECT_EQ(parent._pFullPath(), c.parent);
        EXPECT_EQ(parent._pElements().size(), c.segments);
        // The index list has to shrink together with the elements, or later lookups would pair a
        // name with the wrong index.
        EXPECT_EQ(parent._pIndices().size(), c.segments);
    }
    EXPECT_TRUE(DataPath::GetParent(DataPath())._pIsEmpty());
}

TEST(DataPath, SubpathsRebuildTheirText) {
    const DataPath path("a.b[2].c");
    // The arguments are a start and a count over the segments a, b, 2, c, so (1, 2) takes b and 2.
    // A count beyond the end is cut to what remains, and leaving it out takes the rest.
    EXPECT_EQ(path.Subpath(1, 2)._pFullPath(), "b[2]");
    EXPECT_EQ(path.Subpath(1, 100)._pFullPath(), "b[2].c");
    EXPECT_EQ(path.Subpath(2)._pFullPath(), "[2].c");
    EXPECT_EQ(path.Subpath(0, 0)._pFullPath(), "");
    // A start at or past the end gives an empty path, here even with a negative count; a negative
    // start throws.
    EXPECT_TRUE(path.Subpath(4, -1)._pIsEmpty());
    EXPECT_TRUE(path.Subpath(100, 2)._pIsEmpty());
    EXPECT_EQ(path.Subpath(1, 2)._pIndices(), (std::vector<std::optional<int>>{std::nullopt, 2}));
    EXPECT_EQ(path.Subpath(0, 2147483647)._pFullPath(), "a.b[2].c");
    EXPECT_THROW(path.Subpath(-1, 1), platform::ArgumentOutOfRangeError);
}
