/*
 * Checks that a read-only view over a vector forwards reads to that vector and throws on every
 * mutating call. The view takes either a pointer to the list or a function that yields one; both
 * forms read the current list at each call, so later changes to the source show through. The last
 * test runs the ForEach and FindAll helpers over such a view.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/ReadOnlyListWrapper.h"

using testing::ElementsAre;
using VeskaEngine::ReadOnlyListExtensions;
using VeskaEngine::ReadOnlyListWrapper;

TEST(ReadOnlyListWrapper, ForwardsReads) {
    std::vector<std::string> list{"a", "b"};
    ReadOnlyListWrapper<std::string> view(&list);
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(view[1], "b");
    EXPECT_EQ(view.IndexOf("b"), 1);
    EXPECT_EQ(view.IndexOf("z"), -1);
    EXPECT_TRUE(view.Contains("a"));
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_THAT(std::vector<std::string>(view.begin(), view.end()), ElementsAre("a", "b"));
    list.push_back("c");
    EXPECT_EQ(view.Count(), 3) << "a view, not a copy";
    EXPECT_THROW(view[3], platform::IndexOutOfRangeError);

    // The four slots fit the three items exactly from index 1, and slot 0 has to keep its "-".
    std::vector<std::string> target(4, "-");
    view.CopyTo(target, 1);
    EXPECT_THAT(target, ElementsAre("-", "a", "b", "c"));
    // Starting at 2 would need five slots and the target has four. A negative start is a different
    // error type from a copy that does not fit.
    EXPECT_THROW(view.CopyTo(target, 2), platform::ArgumentError);
    EXPECT_THROW(view.CopyTo(target, -1), platform::ArgumentOutOfRangeError);
}

TEST(ReadOnlyListWrapper, RefusesEveryChange) {
    std::vector<int> list{1};
    ReadOnlyListWrapper<int> view(&list);
    struct Case {
        const char* message;
        std::function<void()> change;
    };
    // Remove(1) names a value that is in the list and index 0 exists, so the refusal cannot come
    // from a missing item.
    const Case cases[] = {
        {"Cannot set item in readonly list", [&] { view.Set(0, 2); }},
        {"Cannot add item in readonly list", [&] { view.Add(2); }},
        {"Cannot clear items in readonly list", [&] { view.Clear(); }},
        {"Cannot insert item in readonly list", [&] { view.Insert(0, 2); }},
        {"Cannot remove item in readonly list", [&] { view.Remove(1); }},
        {"Cannot remove item in readonly list", [&] { view.RemoveAt(0); }},
    };
    for (const Case& c : cases) {
        try {
            c.change();
            // Reached when the call returns normally; without it a silent change would pass this
            // loop.
            ADD_FAILURE() << "no throw for " << c.message;
        } catch (const platform::NotSupportedError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THAT(list, ElementsAre(1));
}

TEST(ReadOnlyListWrapper, FunctionFormFollowsTheListItYields) {
    std::vector<int> first{1};
    std::vector<int> second{2, 3};
    std::vector<int>* current = &first;
    // Captured by reference, so reassigning current below switches the list behind the same view.
    ReadOnlyListWrapper<int> view([&current] { return current; });
    EXPECT_EQ(view.Count(), 1);
    current = &second;
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(view[0], 2);
    current = nullptr;
    EXPECT_EQ(view.Count(), 0) << "no list reads as empty";
    EXPECT_FALSE(view.Contains(2));
    EXPECT_EQ(view.begin(), view.end());
}

TEST(ReadOnlyListExtensions, ForEachAndFindAllOverAView) {
    std::vector<int> list{1, 2, 3, 4};
    ReadOnlyListWrapper<int> view(&list);
    std::vector<int> seen;
    ReadOnlyListExtensions::ForEach(view, [&](int v) { seen.push_back(v); });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(ReadOnlyListExtensions::FindAll(view, [](int v) { return v > 2; }), ElementsAre(3, 4));
    // An empty predicate selects every item instead of throwing std::bad_function_call.
    EXPECT_THAT(ReadOnlyListExtensions::FindAll(view, std::function<bool(const int&)>()),
                ElementsAre(1, 2, 3, 4));
}
