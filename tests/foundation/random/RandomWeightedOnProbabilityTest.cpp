/*
 * Exercises a weighted random picker from two sides: the running weight totals stored in its
 * entries, and how often items come out over thousands of draws. Adding appends an entry whose
 * total is the sum so far; removing has to lower the later totals again. The tolerances on drawn
 * counts are more than five standard deviations wide, so chance alone hardly ever fails a test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/random/RandomWeightedOnProbability.h"
#include "tests/support/EngineHarness.h"

namespace {

// An item that is not drawn gets no key, so count gives 0 for it and at would throw.
template <class T>
std::map<T, int> Draw(RandomWeightedOnProbability<T>& picker, int draws) {
    std::map<T, int> counts;
    for (int i = 0; i < draws; ++i)
        ++counts[picker.GetRandom()];
    return counts;
}

}  // namespace

TEST(RandomWeightedOnProbability, EmptyPickerGivesTheEmptyValue) {
    // With nothing to pick from, a value-initialised item comes back: 0 for an int, null for a
    // pointer.
    RandomWeightedOnProbability<int> numbers;
    EXPECT_EQ(numbers.GetRandom(), 0);
    RandomWeightedOnProbability<std::shared_ptr<int>> objects;
    EXPECT_EQ(objects.GetRandom(), nullptr);
    RandomWeightedOnProbability<std::string> texts;
    EXPECT_EQ(texts.GetRandom(), "");
}

TEST(RandomWeightedOnProbability, AllWeightsZeroAlwaysGiveTheFirstEntry) {
    RandomWeightedOnProbability<std::string> picker;
    picker.AddEntry("a", 0);
    picker.AddEntry("b", 0);
    EXPECT_EQ(Draw(picker, 200), (std::map<std::string, int>{{"a", 200}}));
}

TEST(RandomWeightedOnProbability, ChancesFollowTheWeightsAndAZeroWeightBetweenIsNeverDrawn) {
    RandomWeightedOnProbability<std::string> picker;
    picker.AddEntry("first", 1);
    picker.AddEntry("never", 0);
    picker.AddEntry("last", 3);
    const auto counts = Draw(picker, 8000);
    // The running totals are 1, 1 and 4, so the middle entry has no width for a draw to fall into.
    // The others expect 8000 * 1/4 and 8000 * 3/4.
    EXPECT_EQ(counts.count("never"), 0u);
    EXPECT_NEAR(counts.at("first"), 2000, 250);
    EXPECT_NEAR(counts.at("last"), 6000, 250);
}

TEST(RandomWeightedOnProbability, EntriesHoldRunningTotals) {
    RandomWeightedOnProbability<std::string> picker;
    picker.AddEntry("a", 1.5);
    picker.AddEntry("b", 2);
    picker.AddEntry("a", 0.5);
    ASSERT_EQ(picker._pEntries().size(), 3u) << "the same item twice gives two entries";
    EXPECT_DOUBLE_EQ(picker._pEntries()[0]._accumulatedWeight, 1.5);
    EXPECT_DOUBLE_EQ(picker._pEntries()[1]._accumulatedWeight, 3.5);
    EXPECT_DOUBLE_EQ(picker._pEntries()[2]._accumulatedWeight, 4.0);
    EXPECT_EQ(picker._pEntries()[2]._item, "a");
    EXPECT_DOUBLE_EQ(picker.accumulatedWeight(), 4.0);
    const auto counts = Draw(picker, 8000);
    // The two "a" entries own 1.5 + 0.5 of the total 4, half of the draws.
    EXPECT_NEAR(counts.at("a"), 4000, 300) << "its weights add up";
}

TEST(RandomWeightedOnProbability, RemovingAnItemTakesItsWeightOutOfLaterEntriesAndTheTotal) {
    RandomWeightedOnProbability<std::string> picker;
    picker.AddEntry("a", 1);
    picker.AddEntry("b", 2);
    picker.AddEntry("c", 3);
    picker.AddEntry("b", 4);
    picker.AddEntry("d", 5);
    // Both "b" entries go in one call. The totals were 1, 3, 6, 10, 15; "c" loses 2 and ends at 4,
    // "d" loses 2 + 4 and ends at 9.
    picker.RemoveEntry("b");
    ASSERT_EQ(picker._pEntries().size(), 3u);
    EXPECT_EQ(picker._pEntries()[0]._item, "a");
    EXPECT_DOUBLE_EQ(picker._pEntries()[0]._accumulatedWeight, 1);
    EXPECT_EQ(picker._pEntries()[1]._item, "c");
    EXPECT_DOUBLE_EQ(picker._pEntries()[1]._accumulatedWeight, 4);
    EXPECT_EQ(picker._pEntries()[2]._item, "d");
    EXPECT_DOUBLE_EQ(picker._pEntries()[2]._accumulatedWeight, 9);
    EXPECT_DOUBLE_EQ(picker.accumulatedWeight(), 9);

    const auto counts = Draw(picker, 9000);
    EXPECT_EQ(counts.count("b"), 0u);
    EXPECT_NEAR(counts.at("a"), 1000, 200);
    EXPECT_NEAR(counts.at("c"), 3000, 250);
    EXPECT_NEAR(counts.at("d"), 5000, 250);

    picker.AddEntry("e", 1);
    EXPECT_DOUBLE_EQ(picker._pEntries().back()._accumulatedWeight, 10) << "later adds build on the new total";
}

TEST(RandomWeightedOnProbability, RemovingTheLastItemsOrEverythingLeavesAConsistentTotal) {
    RandomWeightedOnProbability<int> picker;
    picker.AddEntry(1, 0.1);
    picker.AddEntry(2, 0.2);
    picker.RemoveEntry(2);
    EXPECT_DOUBLE_EQ(picker.accumulatedWeight(), 0.1);
    // Removing an item that was not added leaves the entries alone.
    picker.RemoveEntry(7);
    EXPECT_EQ(picker._pEntries().size(), 1u);
    picker.RemoveEntry(1);
    EXPECT_TRUE(picker._pEntries().empty());
    // Compared exactly, because plain subtraction would not do: in doubles, 0.1 + 0.2 - 0.2 - 0.1
    // leaves about 2.8e-17.
    EXPECT_EQ(picker.accumulatedWeight(), 0.0);
    EXPECT_EQ(picker.GetRandom(), 0);
}

TEST(RandomWeightedOnProbability, PickersMadeInTheSameMillisecondDrawDifferentSequences) {
    kelmo::test::EngineHarness h;  // its device clock stands still between frames
    RandomWeightedOnProbability<int> first;
    RandomWeightedOnProbability<int> second;
    for (int i = 0; i < 100; ++i) {
        first.AddEntry(i, 1);
        second.AddEntry(i, 1);
    }
    std::vector<int> a, b;
    for (int i = 0; i < 32; ++i) {
        a.push_back(first.GetRandom());
        b.push_back(second.GetRandom());
    }
    // A seed taken from the clock alone would be equal for both pickers here. With 100 equal
    // weights, 32 independent draws agree with a chance of 100^-32, so a failure means related
    // generators, not bad luck.
    EXPECT_NE(a, b);
}
