// Rpc HTTP messages: requests, responses, header lists and the failures of a send.
#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Rpc {

// Header fields in order; a name may repeat (several values). Names compare without letter case.
class HttpHeaders {
public:
    void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    // Removes every value of name, then adds value.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);
    bool Contains(std::string_view name) const;
    // Every value of name in order.
    std::vector<std::string> Values(std::string_view name) const;
    // The last value of name; nothing when absent.
    std::optional<std::string> Get(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }

    static bool NameEquals(std::string_view a, std::string_view b);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// One request: method, absolute URL, headers, and an optional body with its content headers.
struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    HttpHeaders Headers;
    // The body and the headers that belong to it (Content-Type); nothing for a request without.
    std::optional<std::string> Content;
    HttpHeaders ContentHeaders;
    // The whole transfer's time-out; nothing: the transport's default (none).
    std::optional<std::chrono::milliseconds> Timeout;

    // The largest response body taken, counted after decompression; a longer body fails the send.
    std::size_t MaxBodyBytes = DefaultMaxBodyBytes;
    // A transfer slower than LowSpeedBytes per second for LowSpeedTime fails as a time-out, so a
    // server that trickles never holds a send for ever, with or without a Timeout.
    std::size_t LowSpeedBytes = 1024;
    std::chrono::seconds LowSpeedTime{15};

    // The body limits of API answers and of file downloads.
    static constexpr std::size_t DefaultMaxBodyBytes = std::size_t{16} << 20;
    static constexpr std::size_t DownloadMaxBodyBytes = std::size_t{256} << 20;
    // Response headers of all the responses of one send together.
    static constexpr std::size_t MaxHeaderBytes = std::size_t{256} << 10;
    // Beyond the first MiB, a compressed body may grow at most this many times its size on the wire.
    static constexpr std::size_t MaxInflationRatio = 200;
};

// One response: any status, 4xx and 5xx included, is a response and not a failure.
struct HttpResponse {
    int StatusCode = 0;
    HttpHeaders Headers;
    // The received bytes; empty (never missing) when there were none.
    std::string Body;
    // The transport's error text of this transfer (such as a redirect limit that was reached),
    // else the status line's reason; empty when neither.
    std::string ReasonPhrase;
    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
};

// A send that received no response at all (no connection, name not resolved, TLS peer not
// verified) or could not be built, or whose response did not arrive whole (cut off, larger than
// the request's limits); the message is the transport's error text or the limit.
class HttpRequestException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A send that ran out of its time-out; a cancellation (tasks that end with it are Canceled).
class HttpTimeoutException : public Engine::OperationCanceledException {
public:
    explicit HttpTimeoutException(std::chrono::milliseconds timeout);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A way of sending requests: one of the two back ends.
class HttpMessageHandler {
public:
    virtual ~HttpMessageHandler() = default;
    // Sends request; completes with the response, or fails with HttpRequestException,
    // HttpTimeoutException or OperationCanceledException (token). May be called from any thread.
    virtual Engine::Task<HttpResponse> SendAsync(HttpRequest request, Engine::CancellationToken token) = 0;
    // The fixed text naming this transport in the user agent.
    virtual std::string_view Identifier() const = 0;
};

} // namespace Rpc
