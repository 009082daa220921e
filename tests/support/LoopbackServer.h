#pragma once
// A loopback HTTP server for tests that talk HTTP: listens on 127.0.0.1 on a free port, on
// a thread of its own with eight workers, from Start until the object ends. A kept-alive
// connection holds a worker until it is closed or idle for a second.
// Handlers that wait are released by `Release()` (and at the latest after five seconds), so
// the server can always stop.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace kelmo::test {

class LoopbackServer {
public:
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}
    /// Serves over TLS with the given certificate and key (not taken over).
    LoopbackServer(X509* certificate, EVP_PKEY* key)
        : LoopbackServer(std::make_unique<httplib::SSLServer>(certificate, key), "https") {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *server_; }

    /// Binds and starts serving; call after adding the handlers.
    void Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("loopback server: no port");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Stop() {
        Release();
        if (!thread_.joinable())
            return;
        server_->stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    /// Blocks a handler until `Release()` or five seconds.
    void WaitForRelease() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!released_ && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void Release() { released_ = true; }

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        server_->new_task_queue = [] { return new httplib::ThreadPool(8); };
        server_->set_keep_alive_timeout(1);
    }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    std::atomic<bool> released_{false};
    int port_ = 0;
};

}  // namespace kelmo::test
