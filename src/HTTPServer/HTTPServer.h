// HTTPServer: the loopback listener of the browser sign-in. It listens on 127.0.0.1 at one port,
// answers one request at a time in arrival order and hands every request but a CORS preflight to
// its handler. Cross-origin answers go only to the service's own origin; bodies are capped.
#pragma once

#include "engine/tasks/CancellationToken.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace HTTPServer {

// One request as the handler sees it.
struct HttpRequest {
    std::string Method;
    // The path with its query, as sent.
    std::string Url;
    // The Content-Type header as sent ("" when absent).
    std::string ContentType;
    // The Origin header ("" when absent).
    std::string Origin;
    std::string Body;
};

// The answer the handler fills in; the server sends it after the handler returns.
struct HttpResponse {
    int StatusCode = 200;
    std::map<std::string, std::string> Headers;
    std::string Body;
    std::string ContentType;
};

// Answers requests for the server. Called on the server's thread, one request at a time.
class IHandler {
public:
    virtual ~IHandler() = default;
    virtual void Invoke(const Engine::CancellationToken& token, const HttpRequest& request,
                        HttpResponse& response) = 0;
    // True once the handler has taken what it waited for: the server then stops listening.
    virtual bool Finished() const { return false; }
};

struct HTTPServerOptions {
    // The only origin that gets cross-origin answers (the service's sign-in page), e.g.
    // "https://cirrova.example"; empty: none.
    std::string AllowedOrigin;
    // Larger bodies are refused with 413 before the handler is asked.
    std::size_t MaxBodyBytes = 64 * 1024;
};

class HTTPServer {
public:
    // A free port from NetworkUtils::GetAvailablePort.
    explicit HTTPServer(std::shared_ptr<IHandler> handler, HTTPServerOptions options = {});
    HTTPServer(std::int32_t port, std::shared_ptr<IHandler> handler, HTTPServerOptions options = {});
    ~HTTPServer();
    HTTPServer(const HTTPServer&) = delete;
    HTTPServer& operator=(const HTTPServer&) = delete;

    std::int32_t Port() const { return port_; }
    // "http://127.0.0.1:<port>/".
    std::string Url() const;

    // Binds 127.0.0.1 at Port and starts answering on a thread of its own. Throws
    // std::runtime_error when the port cannot be bound (another program took it).
    void Start();
    // Cancels the handler's token and closes the listener; idempotent, any thread.
    void Stop();
    bool Listening() const;

    // The body of the answer to a handler failure.
    static constexpr const char* InternalServerError = R"({"error":"Internal Server Error"})";

private:
    struct Impl;
    std::int32_t port_;
    std::unique_ptr<Impl> impl_;
};

} // namespace HTTPServer
