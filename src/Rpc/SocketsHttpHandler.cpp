// The worker-thread back end.
#include "src/Rpc/SocketsHttpHandler.h"

#include "src/Rpc/CurlTransfer.h"

#include "engine/tasks/FrameAwaitables.h"

namespace Rpc {

// Runs the whole transfer on a thread-pool worker because curl_easy_perform blocks until it ends;
// a token cancelled beforehand throws before the switch, so no transfer is created.
Engine::Task<HttpResponse> SocketsHttpHandler::SendAsync(HttpRequest request, Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    co_await Engine::SwitchToThreadPool();
    CurlTransfer transfer(request, HeaderValues::Joined, MaxRedirects, token);
    const CURLcode result = curl_easy_perform(transfer.Handle());
    co_return transfer.Finish(result);
}

} // namespace Rpc
