/*
 * Drives a request queue by hand and then the scene component that wraps it. The queue tests use
 * fake requests whose results come when the test calls for them, and the fixture records the ids
 * and the order in which the queue reports starts and ends. Queued requests start inside Update,
 * so the tests place Update calls between sends and results to pin down when each start happens.
 * The component tests let engine steps do that work and use a local file as the download.
 */
#include "content/WebRequestQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "content/GlobalDownloadQueue.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using VeskaEngine::WebRequestQueue;

// A request that records its sends and reports its result when the test says so.
class FakeRequest : public IWebRequest {
public:
    // Wait leaves the result to the test, ResultAtOnce reports it before Send returns, and Throw
    // fails inside Send. The last two make the queue handle an ending while it is still starting
    // the request.
    enum class OnSend { Wait, ResultAtOnce, Throw };
    explicit FakeRequest(std::string name, OnSend onSend = OnSend::Wait)
        : name_(std::move(name)), onSend_(onSend) {}

    void Send() override {
        // Counted before anything can throw or finish, so a failed send is counted too.
        ++sends;
        if (onSend_ == OnSend::Throw)
            throw std::runtime_error("no network");
        if (onSend_ == OnSend::ResultAtOnce)
            Finish();
    }
    std::string ToString() const override { return name_; }
    // Keeps no finished state: it just calls whoever is subscribed now, so a test can also deliver
    // a late result.
    void Finish() { results_.Raise(); }

    int sends = 0;

protected:
    void AddOnResult(platform::Delegate<void()> callback) override { results_ += std::move(callback); }
    void RemoveOnResult(const platform::Delegate<void()>& callback) override { results_ -= callback; }

private:
    std::string name_;
    OnSend onSend_;
    platform::Event<> results_;
};

// Subscribes to the queue's three events before a test body runs, so no start or end is missed.
// Each test gets a new fixture and thus a new queue, new ids and empty records.
class WebRequestQueueTest : public ::testing::Test {
protected:
    WebRequestQueueTest() {
        queue._pOnRequestSent() +=
            platform::Delegate<void(int)>::Keyed(1, [this](int id) { sent.push_back(id); });
        queue._pOnResponseReceived() +=
            platform::Delegate<void(int)>::Keyed(2, [this](int id) { ended.push_back(id); });
        queue._pOnAllResponsesReceived() += platform::Delegate<void()>::Keyed(3, [this] { ++allEnded; });
    }
    std::shared_ptr<FakeRequest> Make(const std::string& name,
                                      FakeRequest::OnSend onSend = FakeRequest::OnSend::Wait) {
        return std::make_shared<FakeRequest>(name, onSend);
    }

    // Members are built in this order and destroyed in reverse, so the harness is there before the
    // queue and outlives it.
    kelmo::test::EngineHarness h;
    WebRequestQueue queue{"Test"};
    std::vector<int> sent;
    std::vector<int> ended;
    int allEnded = 0;
};

TEST_F(WebRequestQueueTest, OneRequestStartsPerStepAfterEachResult) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    const int ida = queue.SendRequest(a);
    const int idb = queue.SendRequest(b);
    const int idc = queue.SendRequest(c);
    EXPECT_TRUE(sent.empty());  // nothing starts before the first step
    queue.Update();
    // The second step must start nothing: a has no result yet, and the queue runs one request at a
    // time unless told otherwise.
    queue.Update();
    EXPECT_THAT(sent, ElementsAre(ida));
    a->Finish();
    EXPECT_THAT(ended, ElementsAre(ida));
    EXPECT_THAT(sent, ElementsAre(ida));  // the next waits for the next step
    queue.Update();
    EXPECT_THAT(sent, ElementsAre(ida, idb));
    b->Finish();
    queue.Update();
    c->Finish();
    EXPECT_THAT(sent, ElementsAre(ida, idb, idc));
    // Raised once, after the last result, and not in the moments between a result and the next
    // start, when nothing is running but requests still wait.
    EXPECT_EQ(allEnded, 1);
    EXPECT_TRUE(queue.IsAllResponsesReceived());
    EXPECT_EQ(a->sends + b->sends + c->sends, 3);
}

TEST_F(WebRequestQueueTest, NowStartsAtOnceWhilePausedOrFullAndNextGoesAhead) {
    auto running = Make("running");
    auto waiting1 = Make("waiting1");
    auto waiting2 = Make("waiting2");
    const int idRunning = queue.SendRequest(running);
    queue.Update();
    const int id1 = queue.SendRequest(waiting1);
    const int id2 = queue.SendRequest(waiting2);
    const BooleanStateRequests::Context pauser("pauser");
    // The pause is held under this context's address, so the same object has to be passed again to
    // withdraw it.
    queue.PauseRequests(true, &pauser);
    auto now = Make("now");
    const int idNow = queue.SendRequestNow(now);
    EXPECT_EQ(now->sends, 1);  // paused and full, yet started within the call
    EXPECT_EQ(sent.back(), idNow);

    auto next = Make("next");
    const int idNext = queue.SendRequestNext(next);
    queue.PauseRequests(false, &pauser);
    // -1 lifts the limit. Two requests are still without a result here, so with the limit of one
    // the next step would start nothing.
    queue.SetMaxConcurrentDownloads(-1);
    queue.Update();
    // The single step starts the three waiting requests. The one sent with SendRequestNext goes
    // first although it was added last, and the others keep their order.
    EXPECT_THAT(sent, ElementsAre(idRunning, idNow, idNext, id1, id2));
}

TEST_F(WebRequestQueueTest, PausedUntilEveryPauserWithdraws) {
    auto request = Make("r");
    queue.SendRequest(request);
    const BooleanStateRequests::Context first("first");
    const BooleanStateRequests::Context second("second");
    queue.PauseRequests(true, &first);
    queue.PauseRequests(true, &second);
    // One of two pausers withdraws, so the queue must stay paused. A plain on/off flag would
    // already let the request start here.
    queue.PauseRequests(false, &first);
    queue.Update();
    EXPECT_EQ(request->sends, 0);
    EXPECT_TRUE(queue._pIsPaused());
    queue.PauseRequests(false, &second);
    queue.Update();
    EXPECT_EQ(request->sends, 1);
}

TEST_F(WebRequestQueueTest, GroupsCancelsAndReset) {
    // A group nobody has used has nothing outstanding, so it counts as complete.
    EXPECT_TRUE(queue.IsAllResponsesReceived("never used"));
    auto g1 = Make("g1");
    auto g2 = Make("g2");
    auto other = Make("other");
    const int id1 = queue.SendRequest(g1, "group");
    const int id2 = queue.SendRequest(g2, "group");
    queue.SendRequest(other);
    queue.Update();  // g1 runs
    EXPECT_FALSE(queue.IsAllResponsesReceived("group"));
    // Cancelling a group reports an end for the running request and for the waiting one, so
    // listeners that count ends still come out even.
    queue.CancelRequests("group");
    EXPECT_TRUE(queue.IsAllResponsesReceived("group"));
    EXPECT_THAT(ended, ElementsAre(id1, id2));
    g1->Finish();  // a running request goes on; its later result changes nothing
    EXPECT_THAT(ended, ElementsAre(id1, id2));
    // The cancelled g2 was ahead of other in the queue and must be skipped.
    queue.Update();
    EXPECT_EQ(other->sends, 1);
    EXPECT_EQ(g2->sends, 0);

    // Without a group the queue forgets everything, raising nothing.
    queue.SendRequest(Make("late"));
    // At this point other is running and "late" is waiting. Neither gets an end event, unlike in
    // the group cancel above, so the count stays at two.
    queue.CancelRequests();
    EXPECT_TRUE(queue.IsAllResponsesReceived());
    EXPECT_EQ(ended.size(), 2u);
    other->Finish();  // refers to an id the queue no longer knows
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_TRUE(h.log().Contains(platform::LogType::Warning, "Failed to find action"));
}

TEST_F(WebRequestQueueTest, ARequestQueuedTwiceCountsItsResultForBoth) {
    // With a limit of two, both entries for the same object start in one step, before its result
    // arrives.
    queue.SetMaxConcurrentDownloads(2);
    auto twice = Make("twice");
    const int first = queue.SendRequest(twice);
    const int second = queue.SendRequest(twice);
    queue.Update();
    EXPECT_EQ(twice->sends, 2);
    // The object reports once, yet both ids have to end. If one stayed open, the queue would not
    // be seen as finished.
    twice->Finish();
    EXPECT_THAT(ended, ElementsAre(first, second));
    EXPECT_EQ(allEnded, 1);
}

// A send that throws must be logged and count as ended. Otherwise it would keep the only slot and
// block the requests behind it.
TEST_F(WebRequestQueueTest, ARequestFailingInsideSendCompletesItsAction) {
    auto throws = Make("throws", FakeRequest::OnSend::Throw);
    auto atOnce = Make("at once", FakeRequest::OnSend::ResultAtOnce);
    auto after = Make("after");
    const int idThrows = queue.SendRequest(throws);
    const int idAtOnce = queue.SendRequest(atOnce);
    queue.SendRequest(after);
    queue.Update();  // both end inside the step, so the third starts in it too
    EXPECT_THAT(ended, ElementsAre(idThrows, idAtOnce));
    EXPECT_EQ(after->sends, 1);
    EXPECT_TRUE(h.log().Contains(platform::LogType::Error, "throws failed to send: no network"));
    // A null request is refused with -1 instead of an id.
    EXPECT_EQ(queue.SendRequest(nullptr), -1);
}

TEST(GlobalDownloadQueue, QueuesDownloadRequestsAndReRaisesTheEvents) {
    kelmo::test::EngineHarness h;
    kelmo::test::TempFolder files;
    std::ofstream(files.path() + "/a.txt") << "alpha";
    // No object with this component was created beforehand, yet asking for the instance has to
    // yield one.
    auto queue = GlobalDownloadQueue::_pInstance();
    ASSERT_TRUE(queue);
    std::vector<std::string> events;
    queue->_pOnDownloadStarted() +=
        platform::Delegate<void(int)>::Keyed(1, [&](int) { events.push_back("started"); });
    queue->_pOnDownloadEnded() +=
        platform::Delegate<void(int)>::Keyed(2, [&](int) { events.push_back("ended"); });
    queue->_pOnAllDownloadsEnded() += platform::Delegate<void()>::Keyed(3, [&] { events.push_back("all"); });
    auto request = std::make_shared<DownloadRequest_LocalOnly>();
    request->requestUrl("file://" + files.path() + "/a.txt");
    // Real ids are zero or more; -1 is the refusal.
    EXPECT_GE(queue->Download(request), 0);
    EXPECT_FALSE(queue->IsAllDownloadsEnded());
    // Ten steps at most, so a download that doesn't end shows up as a failed comparison and not as
    // a hang.
    for (int i = 0; i < 10 && !queue->IsAllDownloadsEnded(); ++i)
        h.Step();
    EXPECT_THAT(events, ElementsAre("started", "ended", "all"));
    EXPECT_EQ(request->_pResponseString(), "alpha");
}

TEST(GlobalDownloadQueue, ASecondInstanceHandsOverItsLimitAndGoes) {
    kelmo::test::EngineHarness h;
    // The callback sets the field before the component builds its queue, which is why the queue's
    // own limit is 2 at the end.
    auto first = platform::SceneObject::Create("Queue")->AddComponent<GlobalDownloadQueue>(
        [](GlobalDownloadQueue& q) { q._maxConcurrentDownloads = 2; });
    auto second = platform::SceneObject::Create("Another")->AddComponent<GlobalDownloadQueue>(
        [](GlobalDownloadQueue& q) { q._maxConcurrentDownloads = 5; });
    // The surplus component is gone after this step, and a reference to a destroyed one tests as
    // false. Its limit of 5 has by then been copied to the first component's field.
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GlobalDownloadQueue::_pInstance(), first);
    EXPECT_EQ(first->_maxConcurrentDownloads, 5);
    EXPECT_EQ(first->_pQueue()->_pMaxConcurrent(), 2);  // the queue keeps the limit it was made with
}

TEST(GlobalDownloadQueue, BeforeItInitialisesNothingIsQueued) {
    kelmo::test::EngineHarness h;
    // Without automatic initialisation there is no queue to take requests, so both calls return
    // -1. Nothing is outstanding either, so the downloads count as ended.
    auto queue = platform::SceneObject::Create("Queue")->AddComponent<GlobalDownloadQueue>(
        [](GlobalDownloadQueue& q) { q._isAutoInitialise = false; });
    EXPECT_EQ(queue->Download(std::make_shared<DownloadRequest>()), -1);
    EXPECT_EQ(queue->DownloadNow(std::make_shared<DownloadRequest>()), -1);
    EXPECT_TRUE(queue->IsAllDownloadsEnded());
}

}  // namespace
