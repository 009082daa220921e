/*
 * Checks a counter of nested jobs. The first begin opens a batch, each begin may leave a callback,
 * and the end that brings the count to zero runs those callbacks and then the counter's own end
 * callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup/JobCounter.h"

using testing::ElementsAre;
using VeskaEngine::JobCounter;

namespace {

// Both counter callbacks capture this fixture's address, so it must not be copied or moved.
struct Fixture {
    std::vector<std::string> log;
    JobCounter counter{[this] { log.push_back("begin"); }, [this] { log.push_back("end"); }};
    JobCounter::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

// A surplus end is ignored and does not push the count below zero; otherwise the next begin would
// not open a batch.
TEST(JobCounter, EndWithoutAnOpenJobDoesNothing) {
    Fixture f;
    f.counter.EndJob();
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.counter._pHasJobs());
    f.counter.BeginJob();
    f.counter.EndJob();
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin", "end"));
}

TEST(JobCounter, NestedJobsRunTheirCallbacksInOrderAtTheLastEndThenTheCountersEnd) {
    Fixture f;
    f.counter.BeginJob(f.Note("A"));
    f.counter.BeginJob(f.Note("B"));
    f.counter.BeginJob(f.Note("C"));
    f.counter.EndJob();
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin"));
    EXPECT_TRUE(f.counter._pHasJobs());
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin", "A", "B", "C", "end"));
    EXPECT_FALSE(f.counter._pHasJobs());

    // The next batch begins afresh, without the old callbacks.
    f.counter.BeginJob();
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin", "A", "B", "C", "end", "begin", "end"));
}

// The count is already zero and the old callbacks are set aside when they run. So the inner begin
// opens a fresh batch, reported before the old batch's "end", and its own callback waits for the
// second EndJob.
TEST(JobCounter, ABatchCallbackThatBeginsAJobStartsANewBatchBeforeTheOldEnd) {
    Fixture f;
    f.counter.BeginJob([&] { f.counter.BeginJob(f.Note("second batch")); });
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin", "begin", "end"));
    EXPECT_TRUE(f.counter._pHasJobs());
    f.counter.EndJob();
    EXPECT_THAT(f.log, ElementsAre("begin", "begin", "end", "second batch", "end"));
}

// The constructor with one argument takes the end callback, not the begin callback.
TEST(JobCounter, WithoutABeginCallbackOnlyTheEndsAreReported) {
    int ends = 0;
    JobCounter counter([&] { ++ends; });
    counter.BeginJob();
    counter.BeginJob();
    counter.EndJob();
    counter.EndJob();
    EXPECT_EQ(ends, 1);
}

}  // namespace
