// Rpc::SocketsHttpHandler: the back end that runs each transfer on a thread-pool worker.
#pragma once

#include "src/Rpc/HttpMessage.h"

namespace Rpc {

// Each send runs one blocking libcurl transfer on a worker thread and completes there. Several
// values of one header are sent as one field joined by ", ". Follows up to 32 redirects.
class SocketsHttpHandler final : public HttpMessageHandler {
public:
    static constexpr long MaxRedirects = 32;
    static constexpr std::string_view Name = "Orvane.Rpc.SocketsHttpHandler (libcurl)";

    Engine::Task<HttpResponse> SendAsync(HttpRequest request, Engine::CancellationToken token) override;
    std::string_view Identifier() const override { return Name; }
};

} // namespace Rpc
