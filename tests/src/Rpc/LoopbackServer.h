// A cpp-httplib server on 127.0.0.1 at a free port, for the HTTP client tests.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace RpcTestSupport {

// Routes: / (GET) and /echo (GET, POST, PUT, DELETE) answers JSON {method, query, path, body, bodyHex, headers: {name: [values]}};
// /status/<code> answers that status with the body "status <code>" (204 without body);
// /redirect/<n> redirects n times before answering "done"; /slow waits 0.8 s before answering.
class LoopbackServer {
public:
    // The other constructor does all the work; taking the server as a pointer to the base class
    // lets a test pass a derived one, such as a TLS server, with the same routes.
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>()) {}
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            nlohmann::json headers = nlohmann::json::object();
            for (const auto& [name, value] : request.headers) {
                std::string lower = name;
                for (char& c : lower) {
                    // The cast to unsigned char matters because std::tolower is undefined for
                    // negative values.
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                // A new key starts as null and push_back turns it into an array, so a header sent
                // twice yields two values under one lower-case name.
                headers[lower].push_back(value);
            }
            nlohmann::json query = nlohmann::json::object();
            for (const auto& [name, value] : request.params) {
                // Plain assignment: of a repeated query parameter only the last value remains.
                query[name] = value;
            }
            const nlohmann::json answer{{"method", request.method},
                                        {"query", query},
                                        {"path", request.path},
                                        {"body", request.body},
                                        {"headers", headers}};
            std::string hex;
            // Reading bytes as unsigned keeps both digit indexes within 0 to 15: 0xC3 gives 12 and
            // 3, thus "c3".
            for (unsigned char c : request.body) {
                static constexpr char digits[] = "0123456789abcdef";
                hex += digits[c >> 4];
                hex += digits[c & 15];
            }
            nlohmann::json full = answer;
            full["bodyHex"] = hex;
            // By default dump throws on invalid UTF-8. Here bad bytes are replaced, so a binary
            // body still gets an answer, and bodyHex is the field to compare for exact bytes.
            response.set_content(full.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                 "application/json");
        };
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        server_->Get("/", echo);
        server_->Get("/echo", echo);
        server_->Post("/echo", echo);
        server_->Put("/echo", echo);
        server_->Delete("/echo", echo);
        server_->Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int code = std::stoi(request.matches[1]);
            response.status = code;
            if (code != 204) {
                response.set_content("status " + std::to_string(code), "text/plain");
            }
        });
        server_->Get(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1]);
            if (left > 0) {
                // Each hop counts down by one: /redirect/2 leads to /redirect/1, then to
                // /redirect/0, which answers "done" after two redirects.
                response.set_redirect("/redirect/" + std::to_string(left - 1), 302);
            } else {
                response.set_content("done", "text/plain");
            }
        });
        server_->Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            response.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so the port is already known when the
        // constructor returns; the routes are likewise all registered by then.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits until the accept loop runs, since a stop() that came earlier could miss it and
        // leave the destructor's join waiting.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // stop() makes the listening call return, and only then can join finish. The thread uses
        // server_ through this, so it must end before the members are destroyed.
        server_->stop();
        thread_.join();
    }

    int Port() const { return port_; }
    // The scheme only changes the text of the address; it has to match the kind of server that was
    // passed in.
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace RpcTestSupport
