#pragma once
// HttpClient: the engine's HTTP service. One per engine (`Engine::http()`), polled once per
// frame in the network phase on the main thread: transfers advance without blocking the frame
// (no thread of ours, no waiting call), finished ones are closed, time-outs applied, then the
// completion delegates of the operations finished in that poll run, in the order they finished,
// each behind the engine's callback guard.
//
// Network requests may follow up to 32 redirects, over http and https only; https verifies the
// server's certificate and name.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class SceneHost;

class HttpClient {
public:
    explicit HttpClient(SceneHost& engine);
    /// Ends every running operation with the error "Request disposed", without completion calls.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts `request`. `onComplete` (optional) runs in the poll that finishes the operation,
    /// unless it was disposed first or the delegate's owner is dead by then. A URL the client
    /// cannot serve (another scheme, a refused local-file URL) fails in the next poll.
    HttpOperationPtr Send(HttpRequest request, Delegate<void(HttpOperation&)> onComplete = {});

    /// One poll; the engine calls it in every frame's network phase.
    void Poll();

    /// Opens a bundle from received bytes for the bundle receiver (the content layer's), empty
    /// when the bytes are not one. Without an opener every bundle response fails.
    void SetBundleOpener(std::function<Ref<Object>(std::string_view bytes)> opener) {
        bundleOpener_ = std::move(opener);
    }

    /// Decodes a texture from received bytes for the texture receiver (the render layer's),
    /// empty when the bytes are not an image. Without a decoder every texture response fails.
    void SetTextureDecoder(std::function<Ref<Object>(std::string_view bytes)> decoder) {
        textureDecoder_ = std::move(decoder);
    }

    /// Operations sent and not yet finished.
    std::size_t runningCount() const { return running_.size(); }

private:
    friend class HttpOperation;

    void StartNetwork(HttpOperation& op);
    void FinishNetwork(HttpOperation& op, int curlResult);
    void ReadLocal(HttpOperation& op);
    /// Marks done and lets go of the operation; its completion runs at the end of the poll.
    void Finish(HttpOperation& op);
    void Abort(HttpOperation& op, std::string error);
    void ReleaseTransfer(HttpOperation& op);
    void UpdateProgress(HttpOperation& op);
    void OpenBundle(HttpOperation& op);
    void DecodeTexture(HttpOperation& op);
    static std::size_t OnHeaderData(char* data, std::size_t size, std::size_t count, void* op);

    SceneHost& engine_;
    std::function<Ref<Object>(std::string_view)> bundleOpener_;
    std::function<Ref<Object>(std::string_view)> textureDecoder_;
    void* multi_ = nullptr;
    std::vector<HttpOperationPtr> running_;
    std::vector<HttpOperationPtr> finished_;  // completions still to run in this poll
};

}  // namespace platform
