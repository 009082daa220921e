/*
 * Runs download requests through a stepped engine against a real loopback server and real folders.
 * A request looks for a stored copy in the data folder, then in the package, and then goes to the
 * network, as far as its kind and switches allow. Make builds a request that reports to the
 * fixture's counters, and Run sends it and steps frames until one of them moves. The server
 * answers on threads of its own, so what its handlers share with the test is atomic or locked. The
 * engine clock is fixed, which makes the ages of stored copies exact.
 */
#include "content/DownloadRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/net/FileUrl.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kelmo::test::EngineHarness;
using kelmo::test::LoopbackServer;
using kelmo::test::TempFolder;
using platform::DateTime;
using platform::LogType;
using platform::TimeSpan;

// All dates in the tests are set relative to this moment, so no result depends on the day of the
// run.
const DateTime kNow(2026, 6, 1, 12, 0, 0);

// A missing file reads as empty text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Creates the folders on the way, so a test can place a copy before any request has made its cache
// folder.
void WriteAll(const std::string& path, std::string_view text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The GMT at the end is fixed text and nothing is converted, so the time given must be UTC
// already.
std::string HttpDate(DateTime utc) {
    return utc.ToString("ddd, dd MMM yyyy HH:mm:ss 'GMT'");
}

// An engine over a package folder of the test's own, and a loopback server whose "/file"
// answers with `status`, the body "payload" and the headers in `responseHeaders`.
class DownloadRequestTest : public ::testing::Test {
protected:
    // Config reads the package folder's path, so package has to be declared, and thereby built,
    // before h.
    DownloadRequestTest() : h(Config(package)) {
        h.clock().SetUtcNowTicks(kNow.ticks());
        // Local time two hours ahead of UTC: lifetimes must not move with it.
        h.clock().SetTimeZoneOffsetTicks(2 * TimeSpan::kTicksPerHour);
        // Runs on a server thread. The hit is counted first, before the answer is put together.
        server.server().Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            std::lock_guard<std::mutex> lock(mutex);
            res.status = status;
            for (const auto& [name, value] : responseHeaders)
                res.set_header(name, value);
            res.set_content("payload", "text/plain");
        });
        // Keeps the request open without sending anything until the test releases it.
        server.server().Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
    }

    static platform::EngineConfig Config(const TempFolder& folder) {
        platform::EngineConfig config = EngineHarness::DefaultConfig();
        config.appPackageDir = folder.path();
        return config;
    }

    // A request counted by the fixture, with the stall check off (fixed-step frames race a
    // real socket) and its log on.
    template <class T = DownloadRequest>
    std::shared_ptr<T> Make(const std::string& url) {
        // The time-out and debug switches are set before the URL, and the callbacks after it; the
        // request is not sent here. The type parameter lets the local-only and remote-only kinds
        // share this set-up.
        auto request = std::make_shared<T>();
        request->_requestTimeout = -1;
        request->doDebug = true;
        request->requestUrl(url);
        request->onSuccessCallBack +=
            DownloadRequest::ResultCallback::Handler::Keyed(1, [this](DownloadRequest& r) {
                ++successes;
                // Keeps the status as the callback saw it, since a request must have its final
                // status before it reports.
                statusInCallback = r._pCurrentStatus();
            });
        request->onFailCallback +=
            DownloadRequest::ResultCallback::Handler::Keyed(2, [this](DownloadRequest& r) {
                ++fails;
                statusInCallback = r._pCurrentStatus();
            });
        return request;
    }

    // Steps frames with short sleeps until `done`: at most 600 frames and five seconds.
    bool StepUntil(const std::function<bool()>& done) {
        // Two limits are needed: frames may race ahead of the socket, and a slow socket must not
        // hold the test for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < 600 && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
            h.Step();
            // Counted for the server's side as well: the dripping handler waits for this number to
            // change.
            ++frames;
            // The short sleep gives the server's threads time to answer; once the goal is met it
            // is left out.
            if (!done())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Sends the request and steps until it has called back.
    bool Run(DownloadRequest& request) {
        // Taken before Send, because a request that can't start calls back from within Send
        // itself.
        const int before = successes + fails;
        request.Send();
        const bool ended = StepUntil([&] { return successes + fails > before; });
        h.Step();  // the destruction phase removes the per-frame object
        return ended;
    }

    // Must stay above h, whose configuration uses this folder's path.
    TempFolder package;
    EngineHarness h;
    LoopbackServer server;
    std::atomic<int> hits{0};
    std::atomic<int> frames{0};
    std::mutex mutex;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    int successes = 0;
    int fails = 0;
    DownloadStatus statusInCallback = DownloadStatus::NOT_DOWNLOADING;
};

TEST_F(DownloadRequestTest, NamesAndPathsFollowTheUrl) {
    auto bundle = Make("http://h.example/Sea.kelmo3d");
    // The extension is exchanged when the URL is set, so all names below are built from the
    // changed URL.
    EXPECT_EQ(bundle->requestURL(), "http://h.example/Sea.assetbundle");
    EXPECT_EQ(bundle->fileName(), "http_h_example_Sea_assetbundle");
    // The copy in the data folder has the hashed name; the one in the package has the plain name.
    EXPECT_EQ(bundle->localFilePath(),
              h.dataDir() + "/" + DownloadCacheFiles::GenerateCacheFileNameFromURL(bundle->requestURL()));
    EXPECT_EQ(bundle->persistantHeaderInfoFilePath(), bundle->localFilePath() + "_headerInfo.txt");
    // The package copy keeps the plain name and is read through the client's package URL.
    EXPECT_EQ(bundle->streamingFilePath(), package.path() + "!/assets/http_h_example_Sea_assetbundle");
    // The file lies directly in the package folder. The "!/assets/" part exists only in the URL
    // form and is taken out when the address is resolved.
    WriteAll(package.path() + "/http_h_example_Sea_assetbundle", "x");
    EXPECT_EQ(platform::ResolveFileUrl("jar:file://" + bundle->streamingFilePath(), package.path()).path,
              package.path() + "/http_h_example_Sea_assetbundle");
    EXPECT_TRUE(bundle->hasLocalStreamingFile());
    EXPECT_FALSE(bundle->hasLocalStreamingHeaderFile());

    // A URL rewrite applies before the names are made.
    auto rewritten = std::make_shared<DownloadRequest>();
    // Subscribed before the URL is set, which is why this request isn't built by Make: it would
    // set the URL too early.
    rewritten->_pOnParseUrl() +=
        platform::Delegate<void(std::string&)>::Keyed(1, [](std::string& url) { url += "?v=2"; });
    rewritten->requestUrl("http://h/a");
    EXPECT_EQ(rewritten->requestURL(), "http://h/a?v=2");
    EXPECT_EQ(rewritten->fileName(), "http_h_a_v_2");

    // A 2,000-character URL is fetched and stored under a name that fits.
    server.Start();
    auto longUrl = Make(server.Url("/file?q=" + std::string(2000, 'x')));
    ASSERT_TRUE(Run(*longUrl));
    EXPECT_EQ(longUrl->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(ReadAll(longUrl->localFilePath()), "payload");
    // 200 bytes stay below the 255 that common file systems allow for one name.
    EXPECT_LE(fs::path(longUrl->localFilePath()).filename().string().size(), 200u);
}

TEST_F(DownloadRequestTest, StoredCopiesComeFirstPersistentBeforePackage) {
    server.Start();
    const std::string url = server.Url("/file");
    auto fromPackage = Make(url);
    // The package copy has no header-info file, and is used all the same.
    WriteAll(package.path() + "/" + fromPackage->fileName(), "from package");
    ASSERT_TRUE(Run(*fromPackage));
    EXPECT_EQ(fromPackage->_pDownloadLocation(), DownloadLocation::LOCAL_STREAMING);
    EXPECT_EQ(fromPackage->_pResponseString(), "from package");

    // The package copy is still there, so this request has both to choose from.
    auto fromData = Make(url);
    WriteAll(fromData->localFilePath(), "from data");
    // An empty header list sets no lifetime, so the copy counts as fresh, but the file still has
    // to be read first.
    WriteAll(fromData->persistantHeaderInfoFilePath(), "{\r\n}");
    // While the header-info file is read and freshness decided the request still downloads.
    fromData->Send();
    bool sawEarlySuccess = false;
    ASSERT_TRUE(StepUntil([&] {
        // One success is already counted from the package request. A SUCCEEDED status while the
        // count is below two would mean that the status ran ahead of the callback.
        sawEarlySuccess |= fromData->_pCurrentStatus() == DownloadStatus::SUCCEEDED && successes < 2;
        return successes == 2;
    }));
    EXPECT_FALSE(sawEarlySuccess);
    EXPECT_EQ(statusInCallback, DownloadStatus::SUCCEEDED);
    EXPECT_EQ(fromData->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    EXPECT_EQ(fromData->_pResponseString(), "from data");

    // With both copies gone, the network is the only source left.
    fs::remove(fromData->localFilePath());
    fs::remove(package.path() + "/" + fromData->fileName());
    auto fromNetwork = Make(url);
    ASSERT_TRUE(Run(*fromNetwork));
    EXPECT_EQ(fromNetwork->_pDownloadLocation(), DownloadLocation::REMOTE);
    EXPECT_EQ(fromNetwork->_pResponseString(), "payload");
    // One hit in total: the two requests before were served without the server.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ReadAll(fromNetwork->localFilePath()), "payload");
    EXPECT_TRUE(fromNetwork->hasLocalHeaderFile());
    // Once a request has ended, its per-frame object is gone.
    EXPECT_FALSE(fromNetwork->updateObject());
    EXPECT_EQ(fails, 0);
}

TEST_F(DownloadRequestTest, LocalOnlyWithoutCopyRetriesThePackageAndFails) {
    auto request = Make<DownloadRequest_LocalOnly>("http://h.example/none.txt");
    ASSERT_TRUE(Run(*request));
    // Retries are not reported one by one; the failure callback comes once, after the last.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(statusInCallback, DownloadStatus::FAILED);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
    int retries = 0;
    // The comparison adds 1 for each matching log entry.
    for (const platform::LogEntry& entry : h.log().entries())
        retries += entry.message == "DownloadRequest: Retrying download...";
    EXPECT_EQ(retries, 3);
    EXPECT_TRUE(h.log().Contains("DownloadRequest: Unable to download local file."));
    EXPECT_FALSE(request->updateObject());

    // Neither source allowed: fails at once, and says so in its status.
    auto neither = Make("http://h.example/none.txt");
    neither->doLocalDownload = false;
    neither->doRemoteDownload = false;
    neither->Send();
    // Checked without stepping a frame: the failure comes from inside Send.
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(neither->_pCurrentStatus(), DownloadStatus::FAILED);
}

TEST_F(DownloadRequestTest, PartialContentIsRetriedAndNeverStored) {
    // Set before the server starts, so no handler can be reading it.
    status = 206;
    server.Start();
    auto request = Make(server.Url("/file"));
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(hits, 4);  // one transfer and three retries
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
    EXPECT_EQ(fails, 1);
    // Part of a body must not be kept, or later requests would take it for the whole file.
    EXPECT_FALSE(request->hasLocalFile());
    EXPECT_FALSE(request->hasLocalHeaderFile());
}

TEST_F(DownloadRequestTest, HeldBodyStallsAndIsRetried) {
    server.Start();
    auto request = Make(server.Url("/hold"));
    // At 60 frames a second, 0.05 s is three frames.
    request->_requestTimeout = 0.05f;  // three frames of unscaled time
    // Allows a single retry, which is held just like the first transfer.
    request->maxAttempts = 1;
    platform::Time::SetTimeScale(0.0f);  // the stall check ignores the game clock's scale
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->numAttempts(), 1);
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::FAILED);
    EXPECT_EQ(request->_pErrorString(), "Download request timed out");
    // Two stalls of about three frames each end well below this limit, so it was the stall check
    // that ended the request and not the limit in StepUntil.
    EXPECT_LT(frames, 30);
}

TEST_F(DownloadRequestTest, NegativeTimeOutNeverStalls) {
    server.Start();
    // Make has set the time-out to -1, the value under test here.
    auto request = Make(server.Url("/hold"));
    request->Send();
    // Stepped directly, since there is no result to wait for while the body is held.
    for (int i = 0; i < 180; ++i)  // three seconds of frames, past the default time-out
        h.Step();
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::DOWNLOADING);
    EXPECT_EQ(request->numAttempts(), 0);
    // The same transfer now completes; had it been given up, numAttempts would have gone up.
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return successes == 1; }));
    EXPECT_EQ(request->_pResponseString(), "late");
}

TEST_F(DownloadRequestTest, RisingBodyWithoutLengthNeverStalls) {
    constexpr int kChunks = 40;
    server.server().Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
        // Chunked sending gives no Content-Length, so growth of the body is the only sign of
        // progress.
        res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
            // One byte after each frame the test steps, so every frame sees the body grow.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (int sent = 0; sent < kChunks; ++sent) {
                const int frame = frames;
                // Waits for the test to step another frame. The deadline keeps the server thread
                // from hanging if the test stops stepping.
                while (frames == frame && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sink.write("x", 1);
            }
            sink.done();
            return true;
        });
    });
    server.Start();
    auto request = Make(server.Url("/drip"));
    // 0.25 s times 60 frames a second gives the fifteen.
    request->_requestTimeout = 0.25f;  // fifteen frames without a new byte would time out
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(request->numAttempts(), 0);
    EXPECT_EQ(request->_pResponseString(), std::string(kChunks, 'x'));
    // One byte per frame makes at least forty frames, against the fifteen that would time out if
    // new bytes did not restart the count.
    EXPECT_GE(frames, kChunks);  // far longer than the time-out
}

TEST_F(DownloadRequestTest, FormJsonAndHeadersReachTheServer) {
    std::vector<std::string> seen;
    // Records content type, body and one header of each request as a single text, so one
    // comparison covers them all.
    server.server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(req.get_header_value("Content-Type") + "|" + req.body + "|" +
                       req.get_header_value("X-Kelmo"));
        res.set_content("ok", "text/plain");
    });
    server.Start();
    auto form = Make<DownloadRequest_RemoteOnly>(server.Url("/echo"));
    form->formData = {{"name", "Sea Dog"}, {"a&b", "1=2"}};
    form->formHeaders["X-Kelmo"] = "yes";
    // This form of the URL joins names and values as they are; the body that is really sent,
    // checked below, is percent-encoded.
    EXPECT_EQ(form->_pRequestURLWithFormData(), server.Url("/echo") + "?name=Sea Dog&a&b=1=2");
    EXPECT_EQ(form->FindFormData("a&b", "none"), "1=2");
    EXPECT_EQ(form->FindFormData("missing", "none"), "none");
    ASSERT_TRUE(Run(*form));
    auto json = Make<DownloadRequest_RemoteOnly>(server.Url("/echo"));
    // Raw post data is sent as it stands and labelled as JSON. No extra header is set on this
    // request, so the last field is empty.
    json->_postData = R"({"k":1})";
    ASSERT_TRUE(Run(*json));
    EXPECT_THAT(seen,
                ::testing::ElementsAre("application/x-www-form-urlencoded|name=Sea%20Dog&a%26b=1%3D2|yes",
                                       "application/json|{\"k\":1}|"));

    // A header the client refuses fails at once, without retries.
    auto refused = Make<DownloadRequest_RemoteOnly>(server.Url("/echo"));
    // A line break inside the value would begin a second header of its own, so the client turns
    // the whole header down.
    refused->formHeaders["X-Bad"] = "a\r\nInjected: 1";
    refused->Send();
    EXPECT_EQ(refused->_pCurrentStatus(), DownloadStatus::FAILED);
    EXPECT_EQ(fails, 1);
    // Still the two requests from before: the refused one never reached the server.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DownloadRequestTest, EightByEightTexturesFailOnlyWhenAsked) {
    const std::string eight = kelmo::test::MakePng(8, 8, platform::ColorBytes(1, 2, 3, 255));
    const std::string nine = kelmo::test::MakePng(9, 8, platform::ColorBytes(1, 2, 3, 255));
    std::atomic<int> imageHits{0};
    server.server().Get("/img", [&](const httplib::Request& req, httplib::Response& res) {
        ++imageHits;
        // One address serves both pictures, and the query chooses the width.
        res.set_content(req.get_param_value("w") == "9" ? nine : eight, "image/png");
    });
    server.Start();
    struct Case {
        const char* query;
        bool failEightByEight;
        DownloadStatus status;
        int hits;
    };
    // A failing texture is fetched four times, once and three retries. The 9 by 8 picture passes
    // with the switch on, so one side of 8 is not enough to fail. The extra "&b" gives the second
    // case a URL, and so a cache file, of its own.
    const Case cases[] = {
        {"?w=8", true, DownloadStatus::FAILED, 4},
        {"?w=8&b", false, DownloadStatus::SUCCEEDED, 1},
        {"?w=9", true, DownloadStatus::SUCCEEDED, 1},
    };
    for (const Case& c : cases) {
        imageHits = 0;
        auto request = Make<DownloadRequest_RemoteWCaching>(server.Url(std::string("/img") + c.query));
        request->SetAssetType(EDownloadAssetType::TEXTURE);
        request->doFail8x8Textures = c.failEightByEight;
        ASSERT_TRUE(Run(*request)) << c.query;
        EXPECT_EQ(request->_pCurrentStatus(), c.status) << c.query;
        EXPECT_EQ(imageHits, c.hits) << c.query;
        // A texture that was turned down must not stay in the cache either.
        EXPECT_EQ(request->hasLocalFile(), c.status == DownloadStatus::SUCCEEDED) << c.query;
        if (c.status == DownloadStatus::SUCCEEDED) {
            ASSERT_TRUE(request->_pResponseTexture()) << c.query;
            EXPECT_EQ(request->_pResponseTexture()->height(), 8);
        }
    }
}

TEST_F(DownloadRequestTest, StoredCopyLifetimes) {
    server.Start();
    struct Case {
        const char* name;
        std::optional<std::string> headerInfo;  // none: no header-info file
        bool fresh;
    };
    // Builds header-info text with just the headers given; one left out is missing from the file,
    // not empty.
    auto info = [](std::optional<std::string> date, std::optional<std::string> cacheControl) {
        DownloadHeaderMap headers;
        if (date)
            headers.Add("DATE", *date);
        if (cacheControl)
            headers.Add("CACHE-CONTROL", *cacheControl);
        return DownloadCacheFiles::WriteHeaderInfo(headers);
    };
    // Well within the hour that most cases allow. If the age were measured in local time, two
    // hours ahead, the copy would look 2 h 10 min old and the max-age=3600 case would fail.
    const std::string tenMinutesAgo = HttpDate(kNow - TimeSpan::FromMinutes(10));
    // Without Cache-Control, or with a max-age but no date to count from, a copy stays fresh. A
    // Cache-Control without a usable max-age makes it stale, and so does a date that can't be
    // read. In the last case the sum of date and lifetime, some 68 years past the end of 9999, is
    // beyond what a date can hold and must not wrap round.
    const Case cases[] = {
        {"no header-info file", std::nullopt, true},
        {"no headers", info(std::nullopt, std::nullopt), true},
        {"no cache-control", info(tenMinutesAgo, std::nullopt), true},
        {"max-age after another directive", info(tenMinutesAgo, "public, max-age=3600"), true},
        {"max-age without date", info(std::nullopt, "max-age=3600"), true},
        {"max-age passed", info(HttpDate(kNow - TimeSpan::FromHours(2)), "max-age=3600"), false},
        {"no-cache after max-age", info(tenMinutesAgo, "max-age=3600, no-cache"), false},
        {"no-store last", info(tenMinutesAgo, "max-age=3600, private, no-store"), false},
        {"max-age 0", info(tenMinutesAgo, "max-age=0"), false},
        {"max-age not a number", info(tenMinutesAgo, "max-age=soon"), false},
        {"maxage", info(tenMinutesAgo, "maxage=3600"), false},
        {"other directive only", info(tenMinutesAgo, "private"), false},
        {"unparsable date", info("yesterday-ish", "max-age=3600"), false},
        {"huge max-age saturates", info("Fri, 31 Dec 9999 23:00:00 GMT", "max-age=2147483647"), true},
    };
    int expectedHits = 0;
    int index = 0;
    for (const Case& c : cases) {
        // The query gives every case its own cache file name on the same server path.
        const std::string url = server.Url("/file?case=" + std::to_string(index++));
        auto request = Make(url);
        WriteAll(request->localFilePath(), "stored");
        if (c.headerInfo)
            WriteAll(request->persistantHeaderInfoFilePath(), *c.headerInfo);
        ASSERT_TRUE(Run(*request)) << c.name;
        // Hits add up over the cases, since only a stale copy costs a fetch.
        expectedHits += c.fresh ? 0 : 1;
        EXPECT_EQ(hits, expectedHits) << c.name;
        EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::SUCCEEDED) << c.name;
        EXPECT_EQ(request->_pResponseString(), c.fresh ? "stored" : "payload") << c.name;
        // A stale copy is replaced by the new fetch.
        EXPECT_EQ(ReadAll(request->localFilePath()), c.fresh ? "stored" : "payload") << c.name;
    }
}

TEST_F(DownloadRequestTest, StaleCopyOfLocalOnlyRequestFails) {
    auto request = Make<DownloadRequest_LocalOnly>("http://h.example/stale.txt");
    WriteAll(request->localFilePath(), "stored");
    DownloadHeaderMap headers;
    // Makes the stored copy stale. A local-only request may not fetch a new one, so it has to fail
    // although a file is there.
    headers.Add("CACHE-CONTROL", "no-store");
    WriteAll(request->persistantHeaderInfoFilePath(), DownloadCacheFiles::WriteHeaderInfo(headers));
    ASSERT_TRUE(Run(*request));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(statusInCallback, DownloadStatus::FAILED);
    EXPECT_EQ(successes, 0);
}

TEST_F(DownloadRequestTest, HeadersAreCapturedUpperCasedAndReadBack) {
    // In mixed case, as servers send them; names are looked up in capitals afterwards.
    responseHeaders = {{"ETag", "\"v1\""},
                       {"Cache-Control", "max-age=600"},
                       {"Set-Cookie", "id=secret"},
                       {"Date", HttpDate(kNow)}};
    server.Start();
    const std::string url = server.Url("/file");
    auto fetch = Make<DownloadRequest_RemoteWCaching>(url);
    ASSERT_TRUE(Run(*fetch));
    ASSERT_TRUE(fetch->_pResponseHeaders().Find("CACHE-CONTROL"));
    const std::string stored = ReadAll(fetch->persistantHeaderInfoFilePath());
    // The tag's own quotes are part of its value, so they are stored with a backslash in front of
    // each.
    EXPECT_THAT(stored, ::testing::HasSubstr("\"ETAG\":\"\\\"v1\\\"\""));
    EXPECT_THAT(stored, ::testing::Not(::testing::HasSubstr("secret")));

    // Reads the files that the fetch left behind, without being allowed to use the network.
    auto read = Make<DownloadRequest_LocalOnly>(url);
    ASSERT_TRUE(Run(*read));
    EXPECT_EQ(read->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    EXPECT_EQ(read->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    ASSERT_TRUE(read->_pResponseHeaders().Find("ETAG"));
    // The quotes come back without their backslashes.
    EXPECT_EQ(*read->_pResponseHeaders().Find("ETAG"), "\"v1\"");
    EXPECT_EQ(read->_pCacheTimeout(), TimeSpan::FromSeconds(600));
    // Dated 12:00 with 600 seconds to live, the copy lasts until 12:10, and the clock has moved on
    // by a few frames only.
    EXPECT_TRUE(read->_pIsCacheInDate());
}

TEST_F(DownloadRequestTest, CacheWriteFailureEndsInErrorWithoutRetryOrFiles) {
    server.Start();
    // An ordinary file, so no folder can be created below it.
    const std::string blocker = h.dataDir() + "/blocker";
    WriteAll(blocker, "a file where a folder should be");
    for (const bool folderFails : {true, false}) {
        hits = 0;
        // Two queries keep the cache names of the two rounds apart.
        auto request = Make(server.Url(folderFails ? "/file?a" : "/file?b"));
        if (folderFails) {
            request->dataPath(blocker + "/cache/");
        } else {
            // A folder that isn't empty now stands where the body's file should go, so the file
            // can't replace it.
            fs::create_directories(request->localFilePath() + "/occupied");  // the body cannot land
        }
        ASSERT_TRUE(Run(*request));
        EXPECT_EQ(request->_pCurrentStatus(), DownloadStatus::ERROR) << folderFails;
        EXPECT_TRUE(request->_pHasEncounteredFatalError());
        // The transfer itself went well, and fetching again would not cure a failed write, so
        // there is no retry.
        EXPECT_EQ(hits, 1);
        // Headers without their body would describe a copy that isn't there.
        EXPECT_FALSE(fs::exists(request->persistantHeaderInfoFilePath())) << folderFails;
        // In the second round there is a folder at this path, which must not pass for a stored
        // file.
        EXPECT_FALSE(request->hasLocalFile());
    }
    EXPECT_EQ(fails, 2);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Failed to write download ["));
}

TEST_F(DownloadRequestTest, LocalFileUrlReadsTheNamedFileAndReportsResults) {
    TempFolder files;
    WriteAll(files.path() + "/Android/Sea.assetbundle",
             R"({"bundle": "Sea", "scenes": {"Sea": {"objects": []}}})");
    auto bundle = Make<DownloadRequest_LocalOnly>("file://" + files.path() + "/Android/Sea.assetbundle");
    bundle->SetAssetType(EDownloadAssetType::ASSET_BUNDLE);
    int results = 0;
    bundle->_pOnResult() += platform::Delegate<void()>::Keyed(7, [&results] { ++results; });
    // Listeners can be added to this event but not taken away, and an attempt throws instead of
    // being passed over.
    EXPECT_THROW(bundle->_pOnResult() -= platform::Delegate<void()>::Keyed(7, [] {}),
                 platform::NotSupportedError);
    ASSERT_TRUE(Run(*bundle));
    EXPECT_EQ(bundle->_pCurrentStatus(), DownloadStatus::SUCCEEDED);
    // A file named by its own URL is read where it lies and reported as a persistent copy.
    EXPECT_EQ(bundle->_pDownloadLocation(), DownloadLocation::LOCAL_PERSISTANT);
    ASSERT_TRUE(bundle->_pAssetBundle());
    EXPECT_THAT(bundle->_pAssetBundle()->ScenePaths(), ::testing::ElementsAre("Sea"));
    EXPECT_EQ(results, 1);

    // This file doesn't exist, and a local-only request has nowhere else to look.
    auto missing = Make<DownloadRequest_LocalOnly>("file://" + files.path() + "/Android/None.assetbundle");
    missing->_pOnResult() += platform::Delegate<void()>::Keyed(7, [&results] { ++results; });
    ASSERT_TRUE(Run(*missing));
    EXPECT_EQ(missing->_pCurrentStatus(), DownloadStatus::FAILED);
    // The result event fires for failures as well as successes: one from each request.
    EXPECT_EQ(results, 2);
}

TEST_F(DownloadRequestTest, QuietWithoutDebugSwitches) {
    server.Start();
    // The first request fetches, the second finds the copy that the first one stored, and the
    // third is local-only without a copy. That makes two successes and one failure, so each way to
    // an end is checked for stray log lines.
    for (const std::string& url :
         {server.Url("/file"), server.Url("/file"), std::string("http://h.example/x")}) {
        auto request = url.starts_with("http://h.") ? Make<DownloadRequest_LocalOnly>(url) : Make(url);
        request->doDebug = false;
        request->SetAssetType(EDownloadAssetType::TEXT);
        ASSERT_TRUE(Run(*request));
    }
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(fails, 1);
    for (const platform::LogEntry& entry : h.log().entries()) {
        // Errors are allowed at any time; the line about the expected asset type is the one other
        // message that may appear.
        EXPECT_TRUE(entry.type == LogType::Error ||
                    entry.message == "[DownloadRequest] Asset type expected: TEXT")
            << entry.message;
    }
}

}  // namespace
