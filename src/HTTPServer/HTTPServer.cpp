/*
 * Runs an HTTP listener on its own thread and passes requests to a single handler, with an origin
 * check in front. Start configures the library server, registers one shared answer function for
 * six methods, binds on the caller's thread and only then begins listening. When the handler
 * reports that it is finished, a separate stopper thread closes the listener; Stop closes it from
 * outside and joins both threads. One mutex serialises Start and Stop, another guards the stopper
 * thread, and an atomic flag keeps the stopper from being created twice.
 */
#include "src/HTTPServer/HTTPServer.h"

#include "engine/core/Log.h"
#include "src/Util/SystemUtils.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace HTTPServer {

namespace {

// The answers the server makes itself carry a small JSON body.
void SetJsonError(httplib::Response& res, int status, const char* error) {
    // The text goes into the JSON unescaped, so pass only literals without quotes or backslashes.
    res.status = status;
    res.set_content(std::string(R"({"error":")") + error + R"("})", "application/json");
}

} // namespace

struct HTTPServer::Impl {
    std::shared_ptr<IHandler> handler;
    HTTPServerOptions options;
    Engine::CancellationTokenSource cts;
    httplib::Server server;
    std::thread thread;
    // Stops the listener after the handler's last answer went out (joined by Stop).
    std::thread stopper;
    std::mutex stopperMutex;
    std::mutex mutex;
    std::atomic<bool> stopping{false};
    bool started = false;

    // An exact string comparison: a different scheme, port or letter case, or a trailing slash,
    // does not match. An empty AllowedOrigin matches nothing, not even an absent header.
    bool CrossOriginAllowed(const std::string& origin) const {
        return !origin.empty() && !options.AllowedOrigin.empty() && origin == options.AllowedOrigin;
    }
};

HTTPServer::HTTPServer(std::shared_ptr<IHandler> handler, HTTPServerOptions options)
    : HTTPServer(Util::NetworkUtils::GetAvailablePort(), std::move(handler), std::move(options)) {}

HTTPServer::HTTPServer(std::int32_t port, std::shared_ptr<IHandler> handler, HTTPServerOptions options)
    : port_(port), impl_(std::make_unique<Impl>()) {
    // Refused here so that the answer function can call the handler without testing it.
    if (!handler)
        throw std::invalid_argument("handler");
    impl_->handler = std::move(handler);
    impl_->options = std::move(options);
}

// The threads hold references into Impl, so they must be joined before it is freed.
HTTPServer::~HTTPServer() { Stop(); }

std::string HTTPServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void HTTPServer::Start() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->started)
        return;
    Impl& impl = *impl_;
    // One request at a time, in arrival order.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    impl.server.set_payload_max_length(impl.options.MaxBodyBytes);
    // One request per connection: an idle kept-open connection would otherwise occupy the only
    // worker.
    impl.server.set_keep_alive_max_count(1);
    impl.server.set_read_timeout(5, 0);
    impl.server.set_write_timeout(5, 0);
    // Refused bodies, unknown paths of the listener itself and handler failures answer in JSON.
    impl.server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error statuses set by the handler, so a body already
        // written must survive. A bare 404, such as HTTPRouter gives, gets the JSON text here.
        if (!res.body.empty())
            return;
        switch (res.status) {
        case 404: SetJsonError(res, 404, "Not Found"); break;
        case 405: SetJsonError(res, 405, "Method Not Allowed"); break;
        case 413: SetJsonError(res, 413, "Payload Too Large"); break;
        case 422: SetJsonError(res, 422, "Unprocessable Entity"); break;
        default:
            if (res.status >= 500)
                SetJsonError(res, res.status, "Internal Server Error");
            else if (res.status >= 400)
                SetJsonError(res, res.status, "Bad Request");
        }
    });
    // Catches what the answer function lets through, such as a thrown value not derived from
    // std::exception.
    impl.server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SetJsonError(res, 500, "Internal Server Error");
    });

    auto answer = [&impl](const httplib::Request& req, httplib::Response& res) {
        // The path only: a query could carry what the log must not show.
        Engine::Log::Info("HTTPServer: {} {}", req.method, req.path);
        const std::string origin = req.get_header_value("Origin");
        const bool crossOrigin = impl.CrossOriginAllowed(origin);
        // Set before the handler runs, so that failure answers carry these headers too and the
        // allowed page can read them.
        if (crossOrigin) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
        }
        if (req.method == "OPTIONS") {
            if (crossOrigin) {
                res.set_header("Access-Control-Allow-Headers", "Content-Type, Accept");
                res.set_header("Access-Control-Allow-Methods", "GET, POST");
                res.set_header("Access-Control-Max-Age", "1728000");
                res.status = 200;
            } else {
                SetJsonError(res, 403, "Forbidden");
            }
            return;
        }
        // A page of another origin may not hand the game a sign-in result.
        if (!origin.empty() && !crossOrigin) {
            SetJsonError(res, 403, "Forbidden");
            return;
        }
        // Url takes the target with its query, unlike the logged path, because the handler needs
        // the parameters.
        HttpRequest request{req.method, req.target, req.get_header_value("Content-Type"), origin, req.body};
        HttpResponse response;
        try {
            // The handler fills a local response, so whatever it wrote before throwing is dropped
            // and the 500 goes out alone.
            impl.handler->Invoke(impl.cts.Token(), request, response);
        } catch (const std::exception& e) {
            Engine::Log::Error("HTTPServer: the request failed: {}", e.what());
            SetJsonError(res, 500, "Internal Server Error");
            return;
        }
        res.status = response.StatusCode;
        for (const auto& [name, value] : response.Headers)
            res.set_header(name, value);
        if (!response.Body.empty())
            res.set_content(response.Body, response.ContentType.empty() ? "application/json" : response.ContentType);
        // The exchange lets only the first finisher create the stopper, and none is created once
        // Stop has set the flag. Assigning over a thread still joinable would end the process.
        if (impl.handler->Finished() && !impl.stopping.exchange(true)) {
            // After this answer is sent, nothing more is taken.
            std::lock_guard stopperLock(impl.stopperMutex);
            impl.stopper = std::thread([&impl] { impl.server.stop(); });
        }
    };
    // The pattern ".*" takes every path, leaving routing to the handler.
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
        const std::string m = method;
        if (m == "GET")
            impl.server.Get(".*", answer);
        else if (m == "POST")
            impl.server.Post(".*", answer);
        else if (m == "PUT")
            impl.server.Put(".*", answer);
        else if (m == "PATCH")
            impl.server.Patch(".*", answer);
        else if (m == "DELETE")
            impl.server.Delete(".*", answer);
        else
            impl.server.Options(".*", answer);
    }
    // Binding here, before the thread exists, lets a taken port throw to the caller; started is
    // still false then, so Start can be tried again.
    if (!impl.server.bind_to_port("127.0.0.1", port_))
        throw std::runtime_error("the sign-in server cannot listen on 127.0.0.1:" + std::to_string(port_));
    impl.started = true;
    impl.thread = std::thread([&impl] {
        impl.server.listen_after_bind();
        Engine::Log::Info("HTTPServer stopped");
    });
}

void HTTPServer::Stop() {
    std::lock_guard lock(impl_->mutex);
    // Cancelled first, so that a handler still at work can notice before the join below waits for
    // it. This happens even if the server was never started.
    impl_->cts.Cancel();
    if (!impl_->started)
        return;
    impl_->stopping = true;
    impl_->server.stop();
    // The listening thread ends only after its worker has finished, so no new stopper can appear
    // once this join returns, and the one joined below is the last.
    if (impl_->thread.joinable())
        impl_->thread.join();
    std::lock_guard stopperLock(impl_->stopperMutex);
    if (impl_->stopper.joinable())
        impl_->stopper.join();
    impl_->started = false;
}

// Follows the listener itself, not started: after the handler has finished it turns false even
// though Stop has not been called.
bool HTTPServer::Listening() const { return impl_->server.is_running(); }

} // namespace HTTPServer
