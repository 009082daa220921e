/*
 * Checks helpers over std::vector for picking, searching, combining and resizing, with most weight
 * on their edge cases. Reading from an empty list gives the type's empty value, and empty
 * callbacks are accepted where shown. Functions that build new lists leave their inputs alone,
 * while the removing, cloning and resizing ones change the list they are given. The resizing
 * functions work one element at a time and call back around each step, so the order of those calls
 * is part of what is checked, as are the errors for null lists and negative counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/collections/CollectionExtensions.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

using CE = CollectionExtensions;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Keeps an engine harness alive around the cases that draw at random. The cases that draw nothing
// use plain TEST.
class CollectionExtensionsRandom : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
};

}  // namespace

TEST(CollectionExtensions, FirstAndLastGiveTheEmptyValueForEmptyLists) {
    EXPECT_EQ(CE::First(std::vector<int>{4, 5}), 4);
    EXPECT_EQ(CE::Last(std::vector<int>{4, 5}), 5);
    // An empty list gives a value-initialised element and no error: 0 for int, a null pointer for
    // shared_ptr. A caller cannot tell this 0 from a stored one.
    EXPECT_EQ(CE::First(std::vector<int>{}), 0);
    EXPECT_EQ(CE::Last(std::vector<std::shared_ptr<int>>{}), nullptr);
}

TEST_F(CollectionExtensionsRandom, GetRandomCoversEveryElement) {
    const std::vector<std::string> list{"a", "b", "c"};
    std::map<std::string, int> seen;
    // With three elements, the chance that 300 fair draws miss one of them is negligible.
    for (int i = 0; i < 300; ++i)
        ++seen[CE::GetRandom(list)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(CE::GetRandom(std::vector<std::string>{}), "");
}

TEST_F(CollectionExtensionsRandom, GetRandomWithRemoveTakesTheElementOut) {
    std::vector<int> one{7};
    EXPECT_EQ(CE::GetRandom(one, true), 7);
    EXPECT_THAT(one, IsEmpty());
    std::vector<int> kept{7, 8};
    // With the flag false the draw leaves the list as it was, so both elements must still be
    // there.
    const int chosen = CE::GetRandom(kept, false);
    EXPECT_TRUE(chosen == 7 || chosen == 8);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(CE::GetRandom(one, true), 0);
}

TEST_F(CollectionExtensionsRandom, GetRandomWithAPredicateDrawsOnlyAcceptedElements) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(CE::GetRandom(list, [](int v) { return v % 2 == 0; }) % 2, 0);
    // When the predicate accepts nothing, the result is the empty value, as for an empty list.
    EXPECT_EQ(CE::GetRandom(list, [](int) { return false; }), 0);
}

TEST_F(CollectionExtensionsRandom, GetRandomExcludingSkipsTheFirstOccurrence) {
    const std::vector<std::string> xyz{"x", "y", "z"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 2000; ++i)
        ++seen[CE::GetRandom(xyz, std::string("y"))];
    EXPECT_EQ(seen.count("y"), 0u);
    // Two candidates share 2000 draws, so about 1000 each with a standard deviation near 22; a
    // margin of 120 is more than five of those. A draw that handed y's share to one neighbour
    // would give about 667 and 1333 and fail.
    EXPECT_NEAR(seen["x"], 1000, 120);
    EXPECT_NEAR(seen["z"], 1000, 120);

    // Excluding the only element leaves nothing to draw from, which gives the empty value.
    EXPECT_EQ(CE::GetRandom(std::vector<std::string>{"y"}, std::string("y")), "");
    EXPECT_EQ(CE::GetRandom(std::vector<std::string>{}, std::string("y")), "");

    std::map<std::string, int> absent;
    for (int i = 0; i < 200; ++i)
        ++absent[CE::GetRandom(std::vector<std::string>{"x", "y"}, std::string("z"))];
    EXPECT_EQ(absent.size(), 2u) << "an absent exclusion draws from the whole list";

    // Only the first occurrence is excluded.
    std::map<std::string, int> twice;
    // The first "y" is left out and the second can still be drawn, so all 200 draws give "y".
    // Callers that want a value gone altogether need a list without duplicates.
    for (int i = 0; i < 200; ++i)
        ++twice[CE::GetRandom(std::vector<std::string>{"y", "y"}, std::string("y"))];
    EXPECT_EQ(twice["y"], 200);
}

TEST(CollectionExtensions, SearchAndFilter) {
    const std::vector<int> list{3, 1, 3};
    EXPECT_EQ(CE::IndexOf(list, 3), 0);
    EXPECT_EQ(CE::IndexOf(list, 9), -1);
    EXPECT_TRUE(CE::Contains(list, 1));
    EXPECT_FALSE(CE::Contains(list, 9));
    EXPECT_THAT(CE::FindAll(list, [](int v) { return v > 2; }), ElementsAre(3, 3));
    // An empty predicate accepts everything, so the result is a full copy of the list.
    EXPECT_THAT(CE::FindAll(list, std::function<bool(const int&)>()), ElementsAre(3, 1, 3));
}

TEST(CollectionExtensions, ForEachVisitsInOrder) {
    std::vector<int> list{1, 2, 3};
    std::vector<int> seen;
    CE::ForEach(list, [&](int v) { seen.push_back(v); });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    // Calling an empty std::function throws, so ForEach has to check for it before the loop.
    CE::ForEach(list, std::function<void(int)>());
}

TEST(CollectionExtensions, NewArrays) {
    const std::vector<int> a{1, 2};
    const std::vector<int> b{3};
    EXPECT_THAT(CE::Push(a, 9), ElementsAre(1, 2, 9));
    EXPECT_THAT(CE::Add(a, b), ElementsAre(1, 2, 3));
    EXPECT_THAT(CE::Concat(b, a), ElementsAre(3, 1, 2));
    // The three calls above return new vectors, so the source must still hold its two elements.
    EXPECT_THAT(a, ElementsAre(1, 2));
}

TEST(CollectionExtensions, RemoveTakesOutFirstOccurrences) {
    std::vector<int> list{1, 2, 1, 3, 1};
    // One occurrence goes for each entry to remove: the first 1 leaves 2, 1, 3, 1 and the second
    // leaves 2, 3, 1. The 4 is not in the list and is passed over.
    CE::Remove(list, std::vector<int>{1, 1, 4});
    EXPECT_THAT(list, ElementsAre(2, 3, 1));
    // The list is both the target and the set to remove. Walking it while it shrinks would skip
    // elements or leave its bounds, so this case needs care in the implementation.
    CE::Remove(list, list);
    EXPECT_THAT(list, IsEmpty());
}

TEST(CollectionExtensions, SafeClear) {
    std::vector<int> list{1};
    CE::SafeClear(&list);
    EXPECT_THAT(list, IsEmpty());
    CE::SafeClear<int>(nullptr);
}

TEST(CollectionExtensions, SetLength) {
    std::optional<std::vector<int>> array = std::vector<int>{1, 2};
    // Existing elements stay and only the new places get the fill value, 7. Shrinking cuts from
    // the end.
    CE::SetLength(array, 4, 7);
    EXPECT_THAT(*array, ElementsAre(1, 2, 7, 7));
    CE::SetLength(array, 1);
    EXPECT_THAT(*array, ElementsAre(1));

    std::optional<std::vector<int>> absent;
    // An absent array is created by default and filled to the full length.
    CE::SetLength(absent, 3, 5);
    ASSERT_TRUE(absent.has_value());
    EXPECT_THAT(*absent, ElementsAre(5, 5, 5));

    kelmo::test::LogCapture log;
    std::optional<std::vector<int>> stays;
    // The last argument set to false forbids creating the array: it stays absent and an error is
    // logged, without a throw.
    CE::SetLength(stays, 3, 5, false);
    EXPECT_FALSE(stays.has_value());
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "array is null"));

    std::vector<int> plain{1, 2, 3};
    // A negative length is refused before anything changes, so the list is intact after the throw.
    EXPECT_THROW(CE::SetLength(plain, -1), platform::ArgumentOutOfRangeError);
    EXPECT_THAT(plain, ElementsAre(1, 2, 3));
}

TEST(CollectionExtensions, CloneToMakesTheTargetEqual) {
    std::vector<int> shorter{9, 9, 9};
    // The target is longer than the source, so the surplus third element has to go as well.
    CE::CloneTo(std::vector<int>{1, 2}, &shorter);
    EXPECT_THAT(shorter, ElementsAre(1, 2));
    std::vector<int> longer{9};
    CE::CloneTo(std::vector<int>{1, 2, 3}, &longer);
    EXPECT_THAT(longer, ElementsAre(1, 2, 3));
    // Source and target are the same list here, so clearing the target before copying would lose
    // the data.
    CE::CloneTo(longer, &longer);
    EXPECT_THAT(longer, ElementsAre(1, 2, 3));
    CE::CloneTo<int>(longer, nullptr);
}

TEST(CollectionExtensions, SetCountAtLeastCallsBackForEachAddedIndex) {
    std::vector<int> list{1, 2};
    std::vector<std::string> calls;
    // The first callback runs before an element is added and the second after it, both with the
    // index of the new element: 2 and then 3 for a list growing from two to four.
    CE::SetCountAtLeast(
        &list, 4, 0, [&](int i) { calls.push_back("pre" + std::to_string(i)); },
        [&](int i) { calls.push_back("added" + std::to_string(i)); });
    EXPECT_THAT(calls, ElementsAre("pre2", "added2", "pre3", "added3"));
    EXPECT_THAT(list, ElementsAre(1, 2, 0, 0));
    // The count is a lower bound, so a list of four is not cut down to one.
    CE::SetCountAtLeast(&list, 1);
    EXPECT_EQ(list.size(), 4u);
}

TEST(CollectionExtensions, SetCountToZeroCallsBackForEachRemovedIndex) {
    std::vector<int> list{1, 2, 3};
    std::vector<std::string> calls;
    // The two empty arguments are the callbacks for adding. Removal goes from the end, so the
    // indexes come as 2, 1, 0 and each one is valid when its first callback runs.
    CE::SetCount(
        &list, 0, 0, {}, {}, [&](int i) { calls.push_back("pre" + std::to_string(i)); },
        [&](int i) { calls.push_back("removed" + std::to_string(i)); });
    EXPECT_THAT(calls, ElementsAre("pre2", "removed2", "pre1", "removed1", "pre0", "removed0"));
    EXPECT_THAT(list, IsEmpty());
}

TEST(CollectionExtensions, SetCountGrowsAndShrinks) {
    std::vector<std::string> list{"a"};
    CE::SetCount(&list, 3, std::string("-"));
    EXPECT_THAT(list, ElementsAre("a", "-", "-"));
    CE::SetCount(&list, 2);
    EXPECT_THAT(list, ElementsAre("a", "-"));
}

TEST(CollectionExtensions, CallbacksMayChangeTheList) {
    std::vector<int> list;
    // The callback runs before each addition. At size 0 it does nothing and a 1 is added; at size
    // 1 it adds 99 itself, then another 1 follows, and one more makes four. The size therefore has
    // to be read anew in each round: a number of additions fixed at the start would give five
    // elements.
    CE::SetCountAtLeast(&list, 4, 1, [&](int) {
        if (list.size() == 1)
            list.push_back(99);
    });
    EXPECT_THAT(list, ElementsAre(1, 99, 1, 1));
}

TEST(CollectionExtensions, CountErrors) {
    std::vector<int> list{1, 2, 3};
    int calls = 0;
    auto count = [&](int) { ++calls; };
    // The exception is caught by hand because its parameter name and message are checked, not just
    // its type.
    try {
        CE::SetCountAtMost(&list, -1, count, count);
        FAIL() << "expected a throw";
    } catch (const platform::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "countAtMost");
        EXPECT_THAT(e.what(), testing::HasSubstr("expected non-negative value"));
        EXPECT_THAT(e.what(), testing::HasSubstr("-1"));
    }
    // The count is checked before the first callback, so a bad call has no side effects.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.size(), 3u);
    try {
        CE::SetCount(&list, -1);
        FAIL() << "expected a throw";
    } catch (const platform::ArgumentOutOfRangeError& e) {
        // SetCount reports its own parameter name, not that of the functions for the upper or
        // lower bound.
        EXPECT_EQ(e.ParamName(), "count");
    }
    // The plus sign turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without it the braced list would have no common element type.
    for (auto call : {+[] { CE::SetCount<int>(nullptr, 1); }, +[] { CE::SetCountAtLeast<int>(nullptr, 1); },
                      +[] { CE::SetCountAtMost<int>(nullptr, 1); }}) {
        try {
            call();
            FAIL() << "expected a throw";
        } catch (const platform::ArgumentNullError& e) {
            EXPECT_STREQ(e.what(), "list is null");
        }
    }
}
