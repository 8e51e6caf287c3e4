// A test double of the online service on 127.0.0.1: every request is recorded as it arrived
// (method, path, query pairs in their order, body bytes, headers, multipart parts); answers are
// scripted per method and path, with an optional delay, extra headers, and a signer that adds a
// signature header over the raw body; files are served for downloads. A test peer, not a product.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// One request as the double received it.
struct DoubleRequest {
    struct Part {
        std::string Name;
        std::string FileName;
        std::string ContentType;
        std::string Content;
    };
    std::string Method;
    std::string Path;     // as sent, percent escapes kept
    std::string RawQuery; // the text after '?', as sent
    std::vector<std::pair<std::string, std::string>> Query; // decoded, in the order sent
    std::string Body;
    std::multimap<std::string, std::string> Headers; // names lower-case
    std::vector<Part> Parts; // multipart forms only, in the order sent

    std::string Header(const std::string& name) const {
        const auto found = Headers.find(name);
        return found == Headers.end() ? std::string() : found->second;
    }
    bool HasHeader(const std::string& name) const { return Headers.count(name) != 0; }
    const Part* FindPart(const std::string& name) const {
        for (const auto& part : Parts)
            if (part.Name == name) return &part;
        return nullptr;
    }
};

// One scripted answer.
struct DoubleAnswer {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::chrono::milliseconds Delay{0};
    // Adds the signature headers of the body (the double's signer) when set.
    bool Sign = false;

    // A 200 envelope {"code":"OK","message":"","data":data}.
    static DoubleAnswer Ok(const nlohmann::json& data) {
        DoubleAnswer answer;
        answer.Body = nlohmann::ordered_json{{"code", "OK"}, {"message", ""}, {"data", data}}.dump();
        return answer;
    }
    // An envelope with any code at a 2xx status.
    static DoubleAnswer Envelope(const std::string& code, const std::string& message, int status = 200) {
        DoubleAnswer answer;
        answer.Status = status;
        answer.Body = nlohmann::ordered_json{{"code", code}, {"message", message}}.dump();
        return answer;
    }
    // An error status with the service's error record {code, message}.
    static DoubleAnswer Error(int status, const std::string& code, const std::string& message) {
        DoubleAnswer answer;
        answer.Status = status;
        answer.Body = nlohmann::ordered_json{{"code", code}, {"message", message}}.dump();
        return answer;
    }
    static DoubleAnswer Raw(int status, std::string body, std::string contentType = "text/html") {
        DoubleAnswer answer;
        answer.Status = status;
        answer.Body = std::move(body);
        answer.ContentType = std::move(contentType);
        return answer;
    }
    DoubleAnswer& After(std::chrono::milliseconds delay) {
        Delay = delay;
        return *this;
    }
};

class CirrovaDouble {
public:
    using Responder = std::function<DoubleAnswer(const DoubleRequest&)>;
    // Signs a body: gives the headers to add (such as the signature header).
    using Signer = std::function<std::vector<std::pair<std::string, std::string>>(const std::string& body)>;

    CirrovaDouble() {
        server_.set_keep_alive_max_count(1);
        server_.set_payload_max_length(std::size_t{64} << 20);
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        server_.Put(".*", handler);
        server_.Patch(".*", handler);
        server_.Delete(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CirrovaDouble() { Stop(); }
    CirrovaDouble(const CirrovaDouble&) = delete;
    CirrovaDouble& operator=(const CirrovaDouble&) = delete;

    // Stops answering; delayed answers still waiting end at once. Idempotent.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
        }
        wake_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return port_; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The API base the client is given ("/api/" on the origin).
    std::string ApiBase() const { return Origin() + "/api/"; }

    // The answer to method and path (the path under the origin, such as "/api/v1/user").
    void Script(const std::string& method, const std::string& path, DoubleAnswer answer) {
        Script(method, path, [answer](const DoubleRequest&) { return answer; });
    }
    void Script(const std::string& method, const std::string& path, Responder responder) {
        std::lock_guard lock(mutex_);
        routes_[{method, path}] = std::move(responder);
    }
    // The answer to every request no script names (a 404 error record by default).
    void Fallback(Responder responder) {
        std::lock_guard lock(mutex_);
        fallback_ = std::move(responder);
    }
    // Serves bytes at path (GET), as a file download.
    void ServeFile(const std::string& path, std::string bytes) {
        DoubleAnswer answer = DoubleAnswer::Raw(200, std::move(bytes), "application/octet-stream");
        Script("GET", path, answer);
    }
    void SetSigner(Signer signer) {
        std::lock_guard lock(mutex_);
        signer_ = std::move(signer);
    }

    std::vector<DoubleRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    // Decodes %XX escapes and '+' of a query text.
    static std::string Decode(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

private:
    void Handle(const httplib::Request& request, httplib::Response& response) {
        DoubleRequest seen;
        seen.Method = request.method;
        const std::string& target = request.target;
        const auto mark = target.find('?');
        seen.Path = target.substr(0, mark);
        if (mark != std::string::npos) {
            seen.RawQuery = target.substr(mark + 1);
            std::size_t start = 0;
            while (start <= seen.RawQuery.size()) {
                const auto end = std::min(seen.RawQuery.find('&', start), seen.RawQuery.size());
                const std::string pair = seen.RawQuery.substr(start, end - start);
                if (!pair.empty()) {
                    const auto equals = pair.find('=');
                    seen.Query.emplace_back(Decode(pair.substr(0, equals)),
                                            equals == std::string::npos ? std::string() : Decode(pair.substr(equals + 1)));
                }
                start = end + 1;
            }
        }
        seen.Body = request.body;
        for (const auto& [name, value] : request.headers) {
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            seen.Headers.emplace(lower, value);
        }
        for (const auto& [name, file] : request.files)
            seen.Parts.push_back({file.name, file.filename, file.content_type, file.content});
        Responder responder;
        Signer signer;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(seen);
            const auto route = routes_.find({seen.Method, seen.Path});
            responder = route != routes_.end() ? route->second : fallback_;
            signer = signer_;
        }
        DoubleAnswer answer = responder ? responder(seen) : DoubleAnswer::Error(404, "NotFound", "no such resource");
        if (answer.Delay.count() > 0) {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, answer.Delay, [this] { return stopped_; })) return;
        }
        response.status = answer.Status;
        if (answer.Sign && signer)
            for (auto& [name, value] : signer(answer.Body)) response.set_header(name, value);
        for (const auto& [name, value] : answer.Headers) response.set_header(name, value);
        if (!answer.Body.empty() || answer.Status != 204) response.set_content(answer.Body, answer.ContentType);
    }

    httplib::Server server_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::map<std::pair<std::string, std::string>, Responder> routes_;
    Responder fallback_;
    Signer signer_;
    std::vector<DoubleRequest> requests_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace TestSupport
