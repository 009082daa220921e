/*
 * Runs HTTP requests through one curl multi handle and serves local-file URLs beside them, all
 * driven by Poll. Send only queues an operation; its transfer, timeout and completion callback are
 * handled in later polls. `running_` owns the operations in progress, which keeps them alive while
 * curl holds plain pointers into them. Finish moves an operation on to `finished_` for its
 * callback, whereas Abort just drops it. An operation's `client_` is set only while the client
 * still tracks it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/io/Paths.h"
#include "platform/net/FileUrl.h"
#include "platform/scene/SceneHost.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

namespace platform {

namespace {

// One redirect more than this makes the transfer fail.
constexpr long kMaxRedirects = 32;
constexpr const char* kDisposedError = "Request disposed";

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// curl's global setup runs once per process, however many clients exist. The remembered result
// lets later clients see a failure too.
bool GlobalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

}  // namespace

// What a running operation holds of the transport: the curl handle and what it points at, or
// the local file to read.
struct HttpOperation::Transfer {
    // Stays null for local files and for requests that could not start.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // curl writes here during the transfer, so the buffer must live as long as the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Sends the operation through ReadLocal in the next poll, either to read a file or to report
    // an error already set.
    bool local = false;
};

// ---- the operation ------------------------------------------------------------------------

HttpOperation::HttpOperation(HttpRequest request) : request_(std::move(request)) {}

HttpOperation::~HttpOperation() = default;

std::optional<std::string> HttpOperation::GetResponseHeader(std::string_view name) const {
    // The first match wins; further headers of the same name are not returned.
    for (const HttpHeader& header : responseHeaders_) {
        if (EqualsOrdinalIgnoreCase(header.name, name))
            return header.value;
    }
    return std::nullopt;
}

std::string HttpOperation::text() const {
    std::string_view body(bytes_);
    // Skips a UTF-8 byte order mark, which would otherwise become the first character of the text.
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size();) {
        // DecodeUtf8 advances `i`, which is why the loop has no step of its own. Decoding and
        // encoding again leaves `bytes_` untouched.
        char32_t c = detail::DecodeUtf8(body, i);
        detail::AppendUtf8(out, c);
    }
    return out;
}

// Cancels a running operation or just frees the data of a finished one; a second call does
// nothing. The caller must hold its own reference, since Abort gives up the client's.
void HttpOperation::Dispose() {
    if (disposed_)
        return;
    // Set first, because Poll skips the callback of a disposed operation even when it is already
    // queued as finished.
    disposed_ = true;
    if (client_) {
        client_->Abort(*this, kDisposedError);
    } else if (!done_) {
        done_ = true;
        error_ = kDisposedError;
    }
    // Swapping with an empty string releases the memory, which clear() need not do.
    std::string().swap(bytes_);
}

// ---- the client ---------------------------------------------------------------------------

HttpClient::HttpClient(SceneHost& engine) : engine_(engine) {
    // If setup fails, `multi_` stays null and network requests fail in their first poll.
    if (GlobalInit())
        multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Callers may outlive the client with their operations, so each one is ended and loses its
    // pointer back. No completion callbacks run here.
    std::vector<HttpOperationPtr> running = std::move(running_);
    running_.clear();
    for (const HttpOperationPtr& op : running) {
        op->error_ = kDisposedError;
        op->done_ = true;
        ReleaseTransfer(*op);
        op->client_ = nullptr;
    }
    // The transfers were detached above, as curl wants the multi handle to be empty before its
    // cleanup.
    if (multi_)
        curl_multi_cleanup(Multi(multi_));
}

HttpOperationPtr HttpClient::Send(HttpRequest request, Delegate<void(HttpOperation&)> onComplete) {
    auto op = std::make_shared<HttpOperation>(std::move(request));
    op->onComplete_ = std::move(onComplete);
    op->client_ = this;
    op->transfer_ = std::make_unique<HttpOperation::Transfer>();
    // The deadline counts from Send and covers the whole request, redirects included. A timeout of
    // 0 or less means no deadline.
    if (op->request_.timeoutSeconds() > 0) {
        op->deadline_ = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(op->request_.timeoutSeconds()));
    }
    // Queued before the start, so a request that fails to start is still found and completed by
    // Poll.
    running_.push_back(op);
    if (IsFileUrl(op->request_.url())) {
        // The file is read in the next poll, so the callback cannot run before Send has returned.
        op->transfer_->local = true;
    } else {
        StartNetwork(*op);
    }
    return op;
}

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would tell curl to abort the transfer.
    return size * count;
}

}  // namespace

// A status line starts a new response (after a redirect or an interim response), so only the
// final response's headers remain.
std::size_t HttpClient::OnHeaderData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& op = *static_cast<HttpOperation*>(user);
    HttpHeadLine line = ReadHttpHeadLine(std::string_view(data, size * count));
    if (line.kind == HttpHeadLine::Kind::Status) {
        // Kept as the error text should the final status be 400 or above.
        op.statusLine_ = std::move(line.status);
        op.responseHeaders_.clear();
        op.hasResponseHeaders_ = true;
    } else if (line.kind == HttpHeadLine::Kind::Header) {
        op.responseHeaders_.push_back(std::move(line.header));
    }
    return size * count;
}

void HttpClient::StartNetwork(HttpOperation& op) {
    HttpOperation::Transfer& t = *op.transfer_;
    const HttpRequest& request = op.request_;
    // A missing multi handle takes the same failure path as a missing easy handle.
    t.easy = multi_ ? curl_easy_init() : nullptr;
    if (!t.easy) {
        t.local = true;  // fails in the next poll, like any request that cannot start
        op.error_ = "The HTTP client could not start a transfer";
        return;
    }
    CURL* easy = t.easy;
    // Poll gets the operation back from a finished handle through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &op);
    curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Stops curl from using signals for timeouts, which does not mix well with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Limits both the first request and its redirects to the web, so a server cannot redirect to a
    // local file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &op.bytes_);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeaderData);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &op);

    auto addHeader = [&t](const std::string& name, const std::string& value) {
        // "Name;" is how an empty value is sent.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure curl returns null and leaves the old list intact. Assigning that null
        // directly would lose the list, so the header is skipped instead.
        if (curl_slist* grown = curl_slist_append(t.headers, line.c_str()))
            t.headers = grown;
    };
    for (const HttpHeader& header : request.headers())
        addHeader(header.name, header.value);
    if (request.method() == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the body. It stays valid because the operation keeps its request
        // until the transfer is released.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body().data());
        // The explicit size lets the body contain NUL bytes; without it curl would stop at the
        // first.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body().size()));
        if (!request.GetRequestHeader("Content-Type"))
            addHeader("Content-Type", request.contentType());
        // Send the body at once instead of waiting for the server to invite it ("Expect:" removes
        // the header curl would add).
        if (!request.GetRequestHeader("Expect")) {
            if (curl_slist* grown = curl_slist_append(t.headers, "Expect:"))
                t.headers = grown;
        }
    }
    // curl keeps only the pointer, so the list is set once complete and freed after the handle.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        // ReleaseTransfer destroys the object behind `t`, so neither `t` nor `easy` may be used
        // afterwards. A fresh local transfer carries the error to the next poll.
        ReleaseTransfer(op);
        op.transfer_ = std::make_unique<HttpOperation::Transfer>();
        op.transfer_->local = true;
        op.error_ = "The HTTP client could not start a transfer";
    }
}

// One round of work in fixed order: local files, network, deadlines, then callbacks. It does not
// wait for the network, but each local file is read whole within the call.
void HttpClient::Poll() {
    if (running_.empty())
        return;
    // Finishing an operation erases it from `running_`, so the loops walk a copy. The copy also
    // keeps each operation alive until the round ends.
    const std::vector<HttpOperationPtr> snapshot = running_;
    for (const HttpOperationPtr& op : snapshot) {
        if (!op->done_ && op->transfer_ && op->transfer_->local)
            ReadLocal(*op);
    }
    if (multi_ && !running_.empty()) {
        int stillRunning = 0;
        curl_multi_perform(Multi(multi_), &stillRunning);
        int queued = 0;
        // Finishing removes the handle from curl, which invalidates `message`. The result is
        // therefore passed by value and the next message is fetched afresh.
        while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            HttpOperation* op = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &op);
            if (op && !op->done_)
                FinishNetwork(*op, message->data.result);
        }
    }
    // Checked after the network step, so a transfer that completes in this round succeeds even
    // when its deadline has just passed.
    const auto now = std::chrono::steady_clock::now();
    for (const HttpOperationPtr& op : snapshot) {
        if (op->done_)
            continue;
        if (op->deadline_ && now >= *op->deadline_) {
            Abort(*op, "Request timed out");
            // Abort does not queue a callback, which is right for Dispose. A timeout must still
            // notify the caller, so it is queued here.
            finished_.push_back(op);
        } else {
            UpdateProgress(*op);
        }
    }

    // Completions last, so that they may send, dispose or drop operations freely.
    std::vector<HttpOperationPtr> finished = std::move(finished_);
    finished_.clear();
    for (const HttpOperationPtr& op : finished) {
        // An earlier callback in this same loop may have disposed this operation.
        if (op->disposed_ || !op->onComplete_.IsCallable())
            continue;
        engine_.Guard(op->onComplete_.owner().Get(), [&] { op->onComplete_(*op); });
    }
}

void HttpClient::FinishNetwork(HttpOperation& op, int curlResult) {
    HttpOperation::Transfer& t = *op.transfer_;
    if (curlResult == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        op.responseCode_ = code;
        op.progress_ = 1;
        // curl treats a 404 as a successful transfer, so the error is set here. The body and
        // headers stay available.
        if (code >= 400) {
            op.error_ = op.statusLine_.empty() ? "HTTP error " + std::to_string(code) : op.statusLine_;
        }
    } else {
        // The buffer holds the more specific message when curl wrote one; otherwise the general
        // text for the code is used. It is copied into `error_` before Finish frees the buffer.
        const char* detail =
            t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlResult));
        op.error_ = detail;
        // Headers of a response cut short are not a response.
        op.hasResponseHeaders_ = false;
        op.responseHeaders_.clear();
    }
    Finish(op);
}

void HttpClient::ReadLocal(HttpOperation& op) {
    // An error already present comes from a failed network start, so no file is touched and the
    // operation just finishes.
    if (op.error_.empty()) {
        FileUrlTarget target = ResolveFileUrl(op.request_.url(), Paths::appPackagePath());
        if (!target.error.empty()) {
            op.error_ = target.error;
        } else {
            std::ifstream in(target.path, std::ios::binary);
            std::ostringstream content;
            if (in)
                content << in.rdbuf();
            // Only `in` is tested. An empty file sets the fail bit on `content` instead, so it
            // counts as a successful read with an empty body.
            if (!in || in.bad()) {
                op.error_ = "Cannot read file: " + target.path;
            } else {
                op.bytes_ = std::move(content).str();
                op.progress_ = 1;
            }
        }
    }
    Finish(op);
}

// Ends an operation that ran its course, with or without an error. The receivers run only on
// success, and they may still turn it into a failure before the callback sees it.
void HttpClient::Finish(HttpOperation& op) {
    ReleaseTransfer(op);
    op.done_ = true;
    if (op.error_.empty() && op.request_.receiver() == HttpReceiver::Bundle)
        OpenBundle(op);
    if (op.error_.empty() && op.request_.receiver() == HttpReceiver::Texture)
        DecodeTexture(op);
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const HttpOperationPtr& p) { return p.get() == &op; });
    if (it != running_.end()) {
        // Moving the reference keeps the operation alive across the erase, so `op` is still valid
        // below.
        finished_.push_back(std::move(*it));
        running_.erase(it);
    }
    op.client_ = nullptr;
}

// Ends an operation early without queuing its callback. The erase may drop the client's last hold
// on it, so the caller must own a reference; Poll does so through its snapshot.
void HttpClient::Abort(HttpOperation& op, std::string error) {
    ReleaseTransfer(op);
    op.done_ = true;
    op.error_ = std::move(error);
    std::erase_if(running_, [&](const HttpOperationPtr& p) { return p.get() == &op; });
    op.client_ = nullptr;
}

// Does nothing when the transfer is already gone. The easy handle leaves the multi handle before
// its cleanup, and the headers go last because the handle refers to them.
void HttpClient::ReleaseTransfer(HttpOperation& op) {
    if (!op.transfer_)
        return;
    HttpOperation::Transfer& t = *op.transfer_;
    if (t.easy) {
        if (multi_)
            curl_multi_remove_handle(Multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
    }
    curl_slist_free_all(t.headers);
    op.transfer_.reset();
}

void HttpClient::UpdateProgress(HttpOperation& op) {
    if (!op.transfer_ || !op.transfer_->easy)
        return;
    curl_off_t length = -1;
    curl_easy_getinfo(op.transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The length is -1 when the server gave none. Progress then keeps its last value instead of
    // dividing by it.
    if (length <= 0)
        return;
    // With 250 of 1000 bytes received this gives 0.25.
    op.progress_ = std::min(1.0f, static_cast<float>(static_cast<double>(op.bytes_.size()) / length));
}

void HttpClient::OpenBundle(HttpOperation& op) {
    engine_.Guard(nullptr, [&] {
        if (bundleOpener_)
            op.bundle_ = bundleOpener_(op.bytes_);
    });
    // A missing opener, an opener that yields nothing and unusable data all end in this one error.
    if (!op.bundle_)
        op.error_ = "The received data is not a bundle";
}

// Works like OpenBundle, filling `texture_` through the decoder. A failure sets only the error;
// the response code and received bytes remain.
void HttpClient::DecodeTexture(HttpOperation& op) {
    engine_.Guard(nullptr, [&] {
        if (textureDecoder_)
            op.texture_ = textureDecoder_(op.bytes_);
    });
    if (!op.texture_)
        op.error_ = "The received data is not an image";
}

}  // namespace platform
