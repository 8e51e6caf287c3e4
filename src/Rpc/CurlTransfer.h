// Rpc::CurlTransfer: one HTTP transfer over a libcurl easy handle, shared by both back ends.
#pragma once

#include "src/Rpc/HttpMessage.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace Rpc {

// How several values of one request header are sent.
enum class HeaderValues {
    Joined,      // one field with the values joined by ", "
    LastOneWins, // each value replaces the one before: only the last is sent
};

// Builds the easy handle of a request and collects its response. TLS peers and host names are
// always verified against the system's CA store; only http and https are spoken, also after
// redirects; at most maxRedirects redirects are followed. The token aborts a running transfer.
class CurlTransfer {
public:
    CurlTransfer(const HttpRequest& request, HeaderValues headerValues, long maxRedirects,
                 Engine::CancellationToken token);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Handle() const { return easy_.get(); }
    // The response of a finished transfer with libcurl's result: a response when one arrived
    // whole (a reached redirect limit gives the last redirect with the error as its reason);
    // throws OperationCanceledException when aborted through the token, HttpTimeoutException when
    // the time-out ran out or the transfer stayed below the low-speed limit, HttpRequestException
    // when no response came, it was cut off or it broke the request's size limits.
    HttpResponse Finish(CURLcode result);

    // Initialises libcurl once per process.
    static void GlobalInit();

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // Owned libcurl handles, released also when the constructor throws.
    struct EasyCleanup {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListCleanup {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    std::unique_ptr<CURL, EasyCleanup> easy_;
    std::unique_ptr<curl_slist, ListCleanup> headerList_;
    std::string upload_;
    std::string body_;
    std::size_t maxBody_ = 0;
    std::size_t headerBytes_ = 0;
    // Why the transfer was stopped from a callback; empty when it was not.
    std::string refused_;
    HttpHeaders headers_;
    std::string statusReason_;
    bool sawStatus_ = false;
    Engine::CancellationToken token_;
    std::optional<std::chrono::milliseconds> timeout_;
    char error_[CURL_ERROR_SIZE] = {};
};

} // namespace Rpc
