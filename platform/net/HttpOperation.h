#pragma once
// HttpOperation: a request sent through the engine's HttpClient. The caller and the client
// share it; the client lets go once it is done. Everything runs on the main thread: the state
// changes only inside the client's poll (the frame's network phase), never during Send.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class AssetBundle;
class HttpClient;
class Texture;

class HttpOperation {
public:
    explicit HttpOperation(HttpRequest request);
    ~HttpOperation();
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    const HttpRequest& request() const { return request_; }

    /// Finished: a response arrived, the transfer failed, timed out or was disposed.
    bool done() const { return done_; }
    /// Why it failed, empty when it did not: the transport's message (connection refused, host
    /// not found, TLS verification...), the status line of an HTTP error response (code 400 or
    /// more, e.g. "HTTP/1.1 404 Not Found"), "Request timed out", "Request disposed", or why a
    /// local-file URL was refused or could not be read, "The received data is not a bundle" or
    /// "The received data is not an image" when a bundle or texture receiver cannot open it.
    const std::string& error() const { return error_; }
    bool hasError() const { return !error_.empty(); }
    /// 0 to 1: bytes received over the announced length (0 while no length is known), 1 once a
    /// response has been received in full.
    float downloadProgress() const { return progress_; }
    /// The HTTP status code of the final response; 0 before it and for local files.
    long responseCode() const { return responseCode_; }
    /// Whether a response brought headers (false for local files and failed transfers).
    bool hasResponseHeaders() const { return hasResponseHeaders_; }
    /// The final response's headers in the order received, duplicates kept.
    const std::vector<HttpHeader>& responseHeaders() const { return responseHeaders_; }
    /// The first response header named `name` (case-insensitive), or nothing.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    /// The body received so far (kept by every receiver), also for HTTP error responses.
    const std::string& bytes() const { return bytes_; }
    /// The body as UTF-8 text: a leading byte-order mark dropped, malformed sequences replaced
    /// by U+FFFD.
    std::string text() const;
    /// The bundle opened by a bundle receiver from a successful response; empty otherwise.
    /// (A template so that this layer needs no content header: the caller's `AssetBundle`.)
    template <class Bundle = AssetBundle>
    Ref<Bundle> bundle() const {
        return RefCast<Bundle>(bundle_);
    }

    /// The texture decoded by a texture receiver from a successful response; empty otherwise.
    template <class Image = Texture>
    Ref<Image> texture() const {
        return RefCast<Image>(texture_);
    }

    /// Ends a running request at once (no completion call; error "Request disposed") and frees
    /// what it received. Safe to call at any time, more than once.
    void Dispose();
    bool isDisposed() const { return disposed_; }

private:
    friend class HttpClient;
    struct Transfer;

    HttpRequest request_;
    Delegate<void(HttpOperation&)> onComplete_;
    HttpClient* client_ = nullptr;  // set while the client holds the operation
    std::unique_ptr<Transfer> transfer_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool done_ = false;
    bool disposed_ = false;
    bool hasResponseHeaders_ = false;
    float progress_ = 0;
    long responseCode_ = 0;
    std::string error_;
    std::string statusLine_;
    std::vector<HttpHeader> responseHeaders_;
    std::string bytes_;
    Ref<Object> bundle_;
    Ref<Object> texture_;
};

using HttpOperationPtr = std::shared_ptr<HttpOperation>;

}  // namespace platform
