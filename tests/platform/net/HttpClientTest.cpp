/*
 * Runs the HTTP client inside a stepping engine, against a server on the loopback interface or
 * against local files, and checks the operation that Send hands back. Send just starts a request:
 * the result is filled in, and the completion called, while the engine steps a frame. Tests
 * therefore send, step until the operation is done, and then read its error, code, headers and
 * bytes. Tests that start the server register its handlers first. A completion is tied to an
 * operation that can also end early, by Dispose or with the engine, and then it must not run.
 */
#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/content/Resources.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

using kelmo::test::EngineHarness;
using kelmo::test::LoopbackServer;
using platform::Delegate;
using platform::DestroyNow;
using platform::HttpOperation;
using platform::HttpOperationPtr;
using platform::HttpReceiver;
using platform::HttpRequest;
using platform::InvalidOperationError;
using platform::LogType;
using platform::Ref;
using platform::SceneObject;
using platform::Time;
using ::testing::ElementsAre;

namespace {

using Completion = Delegate<void(HttpOperation&)>;

// Steps frames, with a short sleep between them, until the operation is done: at most 300
// frames and five seconds.
bool StepFramesUntilDone(EngineHarness& h, const HttpOperation& op) {
    // A steady clock keeps the deadline right even if the system time is changed during the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Either limit ends the wait. With the 10 ms sleeps, 300 frames take at least about three
    // seconds, so the five-second deadline matters when frames themselves are slow.
    for (int i = 0; i < 300 && !op.done() && std::chrono::steady_clock::now() < deadline; ++i) {
        h.Step();
        // The sleep gives the transfer real time to progress; without it 300 frames could pass
        // before a reply arrives. No frame is stepped once the operation is done, which the frame
        // number check in the first test relies on.
        if (!op.done())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // False means a limit was reached, so callers assert on the result before they read the
    // operation.
    return op.done();
}

// An engine over the test content package, and a loopback server.
class HttpClient : public ::testing::Test {
protected:
    platform::HttpClient& client() { return h.engine().http(); }
    // The entry is appended unchanged, so a test can also pass one that contains "..".
    std::string PackageUrl(const std::string& entry) const {
        return "jar:file://" + EngineHarness::FixtureConfig().appPackageDir + "!/assets/" + entry;
    }

    // The loop itself is a free function because the certificate test needs it too and has no
    // fixture.
    bool StepUntilDone(const HttpOperation& op) { return StepFramesUntilDone(h, op); }

    // Serves "/stall", which answers only once the server is released (at the latest when the
    // test ends).
    void StartStallingServer() {
        // The handler blocks its server thread until the release, so the client sees a connection
        // that is accepted but gets no reply.
        server.server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        server.Start();
    }

    // Counts completion calls.
    Completion Count(int& calls) {
        // The counter is captured by reference and must stay alive as long as the completion can
        // still run.
        return Completion::Keyed(1, [&calls](HttpOperation&) { ++calls; });
    }

    // The server outlives the engine, whose client closes its connections when it ends.
    LoopbackServer server;
    // Held by pointer so that a test can end the engine before the fixture goes. Members are
    // destroyed in reverse order, so it also ends before the server in the normal case.
    std::unique_ptr<EngineHarness> engine_ = std::make_unique<EngineHarness>(EngineHarness::FixtureConfig());
    // Refers to the object owned by engine_; after engine_.reset() neither this nor client() may
    // be used.
    EngineHarness& h = *engine_;
};

// A port on 127.0.0.1 that refuses connections while the object lives: bound, not listening.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, which lets the system choose a free one.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        // Reads back the address to learn which port the system chose.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        // The socket address holds the port in network byte order, hence the conversion.
        port_ = ntohs(address.sin_port);
    }
    // Closing gives the port back, after which another process could listen on it, so the object
    // must outlive the requests sent to it.
    ~RefusingPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

TEST_F(HttpClient, GetCarriesHeadersBothWaysAndCompletesInThePoll) {
    server.server().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Date", "Tue, 03 Jun 2025 10:20:30 GMT");
        // Echoing the request header in the response lets the test see both directions in one
        // exchange.
        res.set_header("X-Echo", req.get_header_value("X-Probe"));
        res.set_content("hello sea", "text/plain");
    });
    server.Start();

    HttpRequest request = HttpRequest::Get(server.Url("/hello"));
    request.SetRequestHeader("X-Probe", "kelmo-1");
    int calls = 0;
    int frameOfCall = 0;
    // The completion notes the frame it runs in, and checks that the operation already counts as
    // done by then.
    HttpOperationPtr op = client().Send(request, Completion::Keyed(1, [&](HttpOperation& done) {
                                            ++calls;
                                            frameOfCall = Time::frameCount();
                                            EXPECT_TRUE(done.done());
                                        }));
    // Nothing has been stepped yet, so the request must still be running, however fast the server
    // is.
    EXPECT_FALSE(op->done());
    EXPECT_EQ(client().runningCount(), 1u);

    ASSERT_TRUE(StepUntilDone(*op));
    EXPECT_EQ(calls, 1);
    // Stepping stops in the frame that finishes the operation, so equal numbers show that the
    // completion ran in that same frame and not in a later one.
    EXPECT_EQ(frameOfCall, Time::frameCount());
    EXPECT_EQ(client().runningCount(), 0u);
    EXPECT_EQ(op->error(), "");
    EXPECT_FALSE(op->hasError());
    EXPECT_EQ(op->responseCode(), 200);
    EXPECT_FLOAT_EQ(op->downloadProgress(), 1.0f);
    EXPECT_EQ(op->bytes(), "hello sea");
    EXPECT_EQ(op->text(), "hello sea");
    EXPECT_TRUE(op->hasResponseHeaders());
    // Three spellings of one name must find the same header, since header names ignore case.
    for (const char* name : {"date", "Date", "DATE"}) {
        EXPECT_EQ(op->GetResponseHeader(name), "Tue, 03 Jun 2025 10:20:30 GMT") << name;
    }
    EXPECT_EQ(op->GetResponseHeader("x-echo"), "kelmo-1");
    EXPECT_EQ(op->GetResponseHeader("content-type"), "text/plain");
    // A header that was not sent reads as no value at all.
    EXPECT_FALSE(op->GetResponseHeader("X-Missing"));

    h.Step(3);
    EXPECT_EQ(calls, 1);  // a completion runs once
}

TEST_F(HttpClient, ErrorStatusesGiveTheCodeTheStatusLineAndTheBody) {
    // The group in the pattern captures the code: "/status/404" answers with status 404 and the
    // body "body 404".
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // A 204 response has no content by definition, so no body is set for it.
        if (res.status != 204)
            res.set_content("body " + std::string(req.matches[1]), "text/plain");
    });
    server.Start();

    // For 404 and 500 the error is the response's status line, while 200 and 204 leave it empty.
    // Because a response did arrive, its code, headers and body stay readable even when there is
    // an error.
    const struct {
        long code;
        std::string error;
    } cases[] = {
        {200, ""},
        {204, ""},
        {404, "HTTP/1.1 404 Not Found"},
        {500, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        HttpOperationPtr op =
            client().Send(HttpRequest::Get(server.Url("/status/" + std::to_string(c.code))));
        ASSERT_TRUE(StepUntilDone(*op)) << c.code;
        EXPECT_EQ(op->responseCode(), c.code);
        EXPECT_EQ(op->error(), c.error) << c.code;
        EXPECT_TRUE(op->hasResponseHeaders());
        EXPECT_EQ(op->bytes(), c.code == 204 ? "" : "body " + std::to_string(c.code));
    }
}

TEST_F(HttpClient, FailedTransfersReportAnErrorTextAndNoResponse) {
    // Stays in scope until the request has ended, so that the port keeps refusing.
    RefusingPort refusing;
    int calls = 0;
    HttpOperationPtr refused = client().Send(
        HttpRequest::Get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/"), Count(calls));
    ASSERT_TRUE(StepUntilDone(*refused));
    EXPECT_EQ(calls, 1);
    // Leaving out the first letter accepts both "Connect" and "connect" in the message.
    EXPECT_THAT(refused->error(), ::testing::HasSubstr("onnect"));
    // Code 0 together with no headers tells a failed transfer from an error status sent by a
    // server.
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_FALSE(refused->hasResponseHeaders());
    EXPECT_TRUE(refused->bytes().empty());

    // Schemes other than http and https never reach the network.
    for (const char* url :
         {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "FILE:///etc/hostname", "not a url"}) {
        // A URL that can't be fetched still yields an operation, and its failure is reported there
        // after stepping. The upper-case "FILE" is among the failing ones, although "file" URLs
        // are read in other tests.
        HttpOperationPtr op = client().Send(HttpRequest::Get(url));
        ASSERT_TRUE(StepUntilDone(*op)) << url;
        EXPECT_TRUE(op->hasError()) << url;
        EXPECT_TRUE(op->bytes().empty()) << url;
    }
}

TEST_F(HttpClient, AServerThatNeverAnswersTimesOut) {
    StartStallingServer();

    HttpRequest request = HttpRequest::Get(server.Url("/stall"));
    // The timeout is in seconds: 0.3 here is the 300 milliseconds checked below.
    request.SetTimeout(0.3);
    int calls = 0;
    // Taken before Send, so the measured span includes the whole timeout. The test sets just a
    // lower bound; the upper one is the wait's own limit.
    const auto sent = std::chrono::steady_clock::now();
    HttpOperationPtr op = client().Send(request, Count(calls));
    ASSERT_TRUE(StepUntilDone(*op));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(300));
    EXPECT_EQ(op->error(), "Request timed out");
    EXPECT_EQ(op->responseCode(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client().runningCount(), 0u);
}

TEST_F(HttpClient, PostsSendTheFormOrTheRawBytesWithTheirContentType) {
    server.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // The handler returns what it received as response headers and body, which is how the test
        // can inspect the request as sent.
        res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
        res.set_header("X-Name", req.get_param_value("name"));
        // An absent request header reads as empty text here, so an empty X-Expect later means that
        // the client sent no Expect header.
        res.set_header("X-Expect", req.get_header_value("Expect"));
        res.set_content(req.body, "application/octet-stream");
    });
    server.Start();

    HttpOperationPtr form = client().Send(
        HttpRequest::PostForm(server.Url("/echo"), {{"name", "Kai Lund"}, {"score", "12"}, {"sym", "&="}}));
    // The length is given because a plain literal would end at the zero byte: 7 characters of
    // JSON, then 0x00, 0xFF, CR and LF make 11.
    const std::string raw("{\"a\":1}\0\xFF\r\n", 11);
    HttpOperationPtr bytes =
        client().Send(HttpRequest::PostBytes(server.Url("/echo"), raw, "application/json"));
    // The content type argument is empty, so the type set as a header, in lower case, has to be
    // the one that is sent.
    HttpRequest typedByHeader = HttpRequest::PostBytes(server.Url("/echo"), "<x/>", "");
    typedByHeader.SetRequestHeader("content-type", "text/xml");
    HttpOperationPtr typed = client().Send(typedByHeader);
    const std::string large(200000, 'w');  // large enough for a client to wait for "100 Continue"
    HttpOperationPtr big = client().Send(HttpRequest::PostBytes(server.Url("/echo"), large, "text/plain"));

    // The four requests run side by side; stepping for one also advances the others, so the
    // waiting order doesn't matter.
    for (const HttpOperationPtr& op : {form, bytes, typed, big})
        ASSERT_TRUE(StepUntilDone(*op));
    EXPECT_EQ(form->error(), "");
    // Separators inside a value are escaped, "&=" to "%26%3D", so that they can't be taken for
    // field boundaries.
    EXPECT_EQ(form->bytes(), "name=Kai%20Lund&score=12&sym=%26%3D");
    EXPECT_EQ(form->GetResponseHeader("X-Content-Type"), "application/x-www-form-urlencoded");
    // The server decodes "%20" back to a space, so the field survives the round trip.
    EXPECT_EQ(form->GetResponseHeader("X-Name"), "Kai Lund");
    EXPECT_EQ(bytes->bytes(), raw);
    EXPECT_EQ(bytes->GetResponseHeader("X-Content-Type"), "application/json");
    EXPECT_EQ(typed->bytes(), "<x/>");
    EXPECT_EQ(typed->GetResponseHeader("X-Content-Type"), "text/xml");
    EXPECT_EQ(big->bytes(), large);
    EXPECT_EQ(big->GetResponseHeader("X-Expect"), "");
}

TEST_F(HttpClient, RedirectsAreFollowedOverHttpOnly) {
    server.server().Get("/old", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Hop", "old");
        res.set_redirect("/new");
    });
    server.server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("new", "text/plain");
    });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        // Points the client at a local file, a scheme it does read when asked directly.
        res.set_redirect("file:///etc/hostname");
    });
    server.Start();

    HttpOperationPtr moved = client().Send(HttpRequest::Get(server.Url("/old")));
    HttpOperationPtr toFile = client().Send(HttpRequest::Get(server.Url("/to-file")));
    ASSERT_TRUE(StepUntilDone(*moved));
    ASSERT_TRUE(StepUntilDone(*toFile));
    EXPECT_EQ(moved->responseCode(), 200);
    EXPECT_EQ(moved->bytes(), "new");
    EXPECT_FALSE(moved->GetResponseHeader("X-Hop"));  // only the final response's headers
    // The redirect must end in an error and not in the content of the file.
    EXPECT_TRUE(toFile->hasError());
    EXPECT_TRUE(toFile->bytes().empty());
}

TEST_F(HttpClient, DisposeEndsARunningRequestWithoutItsCompletion) {
    StartStallingServer();

    int calls = 0;
    HttpOperationPtr op = client().Send(HttpRequest::Get(server.Url("/stall")), Count(calls));
    // A few frames let the request get under way, so that Dispose meets a transfer in progress.
    h.Step(3);
    EXPECT_FALSE(op->done());
    op->Dispose();
    // Dispose takes effect at once, without another frame.
    EXPECT_TRUE(op->done());
    EXPECT_TRUE(op->isDisposed());
    EXPECT_EQ(op->error(), "Request disposed");
    EXPECT_EQ(client().runningCount(), 0u);
    // A second call must change nothing.
    op->Dispose();
    // Lets the server send its late answer, and the frames that follow give the client the chance
    // to mishandle it: no completion and no bytes may result.
    server.Release();
    h.Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(op->bytes().empty());
}

TEST_F(HttpClient, CompletionsMayDisposeOrSendAndTheirFailuresAreContained) {
    server.server().Get(
        "/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    server.Start();

    kelmo::test::TempFolder files;
    const std::string path = files.path() + "/one.txt";
    std::ofstream(path) << "one";
    // Three local reads finish in one poll: the first throws, the second disposes the third and
    // sends a follow-up, the third is never called.
    std::vector<std::string> calls;
    // Declared before the completions that capture them by reference. The second completion uses
    // the third operation, which is assigned after the second is sent; this works because
    // completions run in Step and not in Send.
    HttpOperationPtr third;
    HttpOperationPtr followUp;
    HttpOperationPtr first =
        client().Send(HttpRequest::Get("file://" + path), Completion::Keyed(1, [&](HttpOperation&) {
                          calls.push_back("first");
                          // The exception must end up in the log and must not keep the next
                          // completion from running.
                          throw InvalidOperationError("completion failed");
                      }));
    HttpOperationPtr second =
        client().Send(HttpRequest::Get("file://" + path), Completion::Keyed(2, [&](HttpOperation&) {
                          calls.push_back("second");
                          third->Dispose();
                          // Starts a new request while the client is still going through its
                          // finished ones.
                          followUp = client().Send(HttpRequest::Get(server.Url("/a")));
                      }));
    third = client().Send(HttpRequest::Get("file://" + path),
                          Completion::Keyed(3, [&](HttpOperation&) { calls.push_back("third"); }));
    h.Step();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "completion failed"));
    EXPECT_TRUE(third->isDisposed());  // it had finished already: only its completion is dropped
    EXPECT_TRUE(third->bytes().empty());
    // Also shows that the second completion got past Dispose and reached its Send.
    ASSERT_TRUE(followUp);
    ASSERT_TRUE(StepUntilDone(*followUp));
    EXPECT_EQ(followUp->bytes(), "a");

    // A completion whose owner has died is skipped.
    Ref<SceneObject> owner = SceneObject::Create("Owner");
    int ownedCalls = 0;
    // The owner passed to Keyed ties the completion to the life of that object.
    HttpOperationPtr owned = client().Send(HttpRequest::Get("file://" + path),
                                           Completion::Keyed(
                                               4, [&](HttpOperation&) { ++ownedCalls; }, owner));
    // Destroyed between Send and Step, so the owner is gone by the time the completion is due.
    DestroyNow(owner);
    h.Step();
    // The operation itself still finishes; just its completion is left out.
    EXPECT_TRUE(owned->done());
    EXPECT_EQ(ownedCalls, 0);
}

TEST_F(HttpClient, OperationsOutliveTheEngineThatRanThem) {
    StartStallingServer();

    int calls = 0;
    HttpOperationPtr op = client().Send(HttpRequest::Get(server.Url("/stall")), Count(calls));
    h.Step(2);
    // Ending the engine must dispose the running request, yet the operation stays readable through
    // the handle held here.
    engine_.reset();
    EXPECT_TRUE(op->done());
    EXPECT_EQ(op->error(), "Request disposed");
    // Disposing after the client is gone must have no effect and must not reach back into it.
    op->Dispose();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClient, FileUrlsReadDeviceAndPackageFilesAndRefuseOthers) {
    kelmo::test::TempFolder files;
    const std::string path = files.path() + "/save.bin";
    // The explicit length keeps the zero byte: 4 for "save", 1, 4 for "data" and 1 for 0xFF make
    // 10.
    const std::string content("save\0data\xFF", 10);
    std::ofstream(path, std::ios::binary) << content;

    HttpOperationPtr device = client().Send(HttpRequest::Get("file://" + path));
    HttpOperationPtr package = client().Send(HttpRequest::Get(PackageUrl("resources/BuildInfo")));
    // The folder, the missing file and the entry that climbs out of assets with ".." must each end
    // in an error without bytes.
    HttpOperationPtr folder = client().Send(HttpRequest::Get("file://" + files.path()));
    HttpOperationPtr missing = client().Send(HttpRequest::Get("file://" + files.path() + "/none"));
    HttpOperationPtr escape = client().Send(HttpRequest::Get(PackageUrl("../package/resources/BuildInfo")));
    const std::string textPath = files.path() + "/note.txt";
    // 0xC3 opens a two-byte UTF-8 sequence, but a space follows it, so that byte is malformed
    // text.
    std::ofstream(textPath, std::ios::binary) << "\xEF\xBB\xBFsea \xC3 salt";
    HttpOperationPtr text = client().Send(HttpRequest::Get("file://" + textPath));
    // An empty file is a successful read, with no error and no bytes.
    std::ofstream(files.path() + "/empty.txt").close();
    HttpOperationPtr empty = client().Send(HttpRequest::Get("file://" + files.path() + "/empty.txt"));
    EXPECT_FALSE(device->done());  // local reads too finish in the poll, never in Send
    h.Step();

    EXPECT_TRUE(device->done());
    EXPECT_EQ(device->error(), "");
    EXPECT_EQ(device->bytes(), content);
    EXPECT_FLOAT_EQ(device->downloadProgress(), 1.0f);
    // A local read has no HTTP status, so the code is 0 even on success; error() is what tells
    // success from failure.
    EXPECT_EQ(device->responseCode(), 0);
    EXPECT_FALSE(device->hasResponseHeaders());
    EXPECT_EQ(text->text(), "sea \xEF\xBF\xBD salt");  // no byte-order mark; U+FFFD for the stray byte
    // Unlike text(), bytes() keeps the file as it is: 3 for the byte-order mark, 4 for "sea ", 1
    // stray byte and 5 for " salt" make 13.
    EXPECT_EQ(text->bytes().size(), 13u);
    EXPECT_EQ(empty->error(), "");
    EXPECT_EQ(empty->bytes(), "");
    EXPECT_EQ(package->error(), "");
    EXPECT_THAT(package->text(), ::testing::StartsWith("BUNDLE_VERSION=1.2.3"));
    for (const HttpOperationPtr& refused : {folder, missing, escape}) {
        EXPECT_TRUE(refused->done());
        EXPECT_TRUE(refused->hasError());
        EXPECT_TRUE(refused->bytes().empty());
    }
    EXPECT_THAT(folder->error(), ::testing::HasSubstr("Not a regular file"));
    EXPECT_THAT(missing->error(), ::testing::HasSubstr("File not found"));
}

TEST_F(HttpClient, ReceiversKeepBytesAndOpenBundlesAndTextures) {
    server.server().Get("/sea.bundle", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"bundle": "Sea", "scenes": {"Sea": {"objects": []}}})",
                        "application/octet-stream");
    });
    server.server().Get("/junk.bundle", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not a bundle", "application/octet-stream");
    });
    // The image handlers hold this by reference, so it must stay alive while requests can reach
    // them.
    const std::string png = kelmo::test::MakePng(3, 2, platform::ColorBytes(10, 20, 30, 255));
    server.server().Get("/image.png", [&png](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    server.server().Get("/cut.png", [&png](const httplib::Request&, httplib::Response& res) {
        // The first 8 bytes of a PNG are just its signature, so the data starts like an image but
        // contains none.
        res.set_content(png.substr(0, 8), "image/png");
    });
    server.Start();

    auto send = [&](const std::string& path, HttpReceiver receiver) {
        HttpRequest request = HttpRequest::Get(server.Url(path));
        request.SetReceiver(receiver);
        return client().Send(request);
    };
    HttpOperationPtr bundle = send("/sea.bundle", HttpReceiver::Bundle);
    HttpOperationPtr junk = send("/junk.bundle", HttpReceiver::Bundle);
    // The same URL as the first request with another receiver: the bytes are equal, but no bundle
    // is opened.
    HttpOperationPtr raw = send("/sea.bundle", HttpReceiver::RawBytes);
    HttpOperationPtr texture = send("/image.png", HttpReceiver::Texture);
    HttpOperationPtr cut = send("/cut.png", HttpReceiver::Texture);
    for (const HttpOperationPtr& op : {bundle, junk, raw, texture, cut})
        ASSERT_TRUE(StepUntilDone(*op));

    EXPECT_EQ(bundle->error(), "");
    // Stops the test here, because the next line dereferences the bundle.
    ASSERT_TRUE(bundle->bundle());
    EXPECT_THAT(bundle->bundle()->ScenePaths(), ElementsAre("Sea"));
    EXPECT_EQ(junk->error(), "The received data is not a bundle");
    EXPECT_FALSE(junk->bundle());
    EXPECT_FALSE(raw->bundle());
    EXPECT_EQ(raw->bytes(), bundle->bytes());
    EXPECT_EQ(texture->error(), "");
    EXPECT_EQ(texture->bytes(), png);
    ASSERT_TRUE(texture->texture());
    EXPECT_EQ(texture->texture()->width(), 3);
    EXPECT_EQ(texture->texture()->height(), 2);
    // Columns and rows count from 0, so (2, 1) is the corner of the 3 by 2 image opposite (0, 0).
    EXPECT_EQ(texture->texture()->GetPixel(2, 1), platform::ColorBytes(10, 20, 30, 255));
    EXPECT_EQ(cut->error(), "The received data is not an image");
    EXPECT_FALSE(cut->texture());
    EXPECT_FALSE(bundle->texture());
}

// A self-signed certificate for 127.0.0.1, made for the test.
class SelfSignedCertificate {
public:
    SelfSignedCertificate() : key_(EVP_RSA_gen(2048)), certificate_(X509_new()) {
        // X.509 stores the version counting from zero, so 2 means version 3.
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        // Valid from an hour ago to an hour ahead, so that the dates are not the reason for the
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
        X509_set_pubkey(certificate_, key_);
        // This pointer belongs to the certificate and is not freed separately.
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject being the same, with the signature made by the certificate's own key,
        // is what makes it self-signed.
        X509_set_issuer_name(certificate_, name);
        // Must come last, since the signature covers the fields set above.
        X509_sign(certificate_, key_, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        // The certificate holds its own reference to the key, so both are released here.
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    // Both accessors lend their pointers; this object remains the owner.
    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_;
    X509* certificate_;
};

TEST(HttpClientTls, AServerWithAnUntrustedCertificateIsRefused) {
    SelfSignedCertificate certificate;
    LoopbackServer server(certificate.certificate(), certificate.key());
    server.server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    // Stops the test at once if the server could not load the certificate and key. The cast holds
    // because the server was constructed with a certificate.
    ASSERT_TRUE(static_cast<httplib::SSLServer&>(server.server()).is_valid());
    server.Start();
    // Declared after the server so that the engine, with its client, ends first.
    EngineHarness h;

    HttpOperationPtr op = h.engine().http().Send(HttpRequest::Get(server.Url("/secret")));
    ASSERT_TRUE(StepFramesUntilDone(h, *op));
    EXPECT_THAT(op->error(), ::testing::HasSubstr("certificate"));
    // The connection is given up during the TLS handshake, before any HTTP response, so there is
    // neither a code nor a body.
    EXPECT_EQ(op->responseCode(), 0);
    EXPECT_TRUE(op->bytes().empty());
}

}  // namespace
