// The main-thread back end over a libcurl multi handle.
#include "src/Rpc/WebRequestHandler.h"

#include "src/Rpc/CurlTransfer.h"

#include "engine/tasks/FrameAwaitables.h"

namespace Rpc {

// Drives every send through one libcurl multi handle: a send adds its easy handle, then polls once
// per frame and looks for its own result. A poll by one send advances them all and may see
// another's transfer end, so Poll files results in finished_ by easy handle.
WebRequestHandler::WebRequestHandler(const std::function<void(Option&)>& configure) {
    if (configure) {
        configure(option_);
    }
    CurlTransfer::GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) {
        throw HttpRequestException("cannot create the transfer driver");
    }
}

WebRequestHandler::~WebRequestHandler() { curl_multi_cleanup(multi_); }

void WebRequestHandler::Poll() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    // Each message is handed out once, so a result not stored here would be lost to its send.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) {
            finished_[message->easy_handle] = message->data.result;
        }
    }
}

Engine::Task<HttpResponse> WebRequestHandler::SendAsync(HttpRequest request, Engine::CancellationToken token) {
    co_await Engine::SwitchToMainThread(token);
    CurlTransfer transfer(request, HeaderValues::LastOneWins, option_.MaxRedirects, token);
    CURL* easy = transfer.Handle();
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        throw HttpRequestException("cannot start the transfer");
    }
    // Removes the transfer from the multi handle however the send ends.
    struct Detach {
        CURLM* multi;
        CURL* easy;
        std::map<CURL*, CURLcode>& finished;
        // Runs before transfer is destroyed, being declared after it, so the easy handle is still
        // valid. Erasing the result keeps a later handle at the same address from finding it.
        ~Detach() {
            curl_multi_remove_handle(multi, easy);
            finished.erase(easy);
        }
    } detach{multi_, easy, finished_};
    // Polling before the cancellation test lets a transfer that has just ended reach Finish.
    while (true) {
        Poll();
        if (const auto done = finished_.find(easy); done != finished_.end()) {
            co_return transfer.Finish(done->second);
        }
        if (token.IsCancellationRequested()) {
            throw Engine::OperationCanceledException(token);
        }
        co_await Engine::Yield();
    }
}

} // namespace Rpc
