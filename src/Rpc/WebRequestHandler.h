// Rpc::WebRequestHandler: the back end that drives transfers on the main thread, polled once per frame.
#pragma once

#include "src/Rpc/HttpMessage.h"

#include <curl/curl.h>

#include <functional>
#include <map>

namespace Rpc {

// Each send moves itself to the main thread, adds its transfer to this handler's libcurl multi
// handle and polls it once per frame (after starting, at each Update) until it is done; the
// response is completed on the main thread. Of several values of one request header only the
// last is sent. The main-thread frame loop must run for sends to progress.
class WebRequestHandler final : public HttpMessageHandler {
public:
    static constexpr std::string_view Name = "Orvane.Rpc.WebRequestHandler (libcurl multi)";

    struct Option {
        int MaxRedirects = 32;
    };

    // configure may change the options (the redirect limit).
    explicit WebRequestHandler(const std::function<void(Option&)>& configure = {});
    ~WebRequestHandler() override;

    Engine::Task<HttpResponse> SendAsync(HttpRequest request, Engine::CancellationToken token) override;
    std::string_view Identifier() const override { return Name; }
    const Option& Options() const { return option_; }

private:
    // Advances every transfer of the multi handle once and records those that finished.
    void Poll();

    Option option_;
    CURLM* multi_ = nullptr;
    // The finished transfers of the multi handle and their results (main thread only).
    std::map<CURL*, CURLcode> finished_;
};

} // namespace Rpc
