// The HTTP client against a loopback server that misbehaves: an endless body, a gzip bomb, a body
// that trickles at a byte a second, a body cut off after the status line and tens of megabytes of
// headers. Each send must fail, soon and without holding more than its limits in memory.
#include "engine/content/Resources.h"
#include "src/Rpc/SocketsHttpHandler.h"
#include "src/Rpc/WebRequestHandler.h"
#include "src/Configurations/ConfigurationModel.h"
#include "tests/engine/content/FramePump.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace Rpc;
using namespace std::chrono_literals;
using Configurations::HttpClientBackendType;

// count bytes of zeros as one gzip member.
std::string GzipOfZeros(std::size_t count) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t left = count; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const std::size_t n = std::min(left, zeros.size());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            stream.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    int state = Z_OK;
    while (state != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        state = deflate(&stream, Z_FINISH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

// AddressSanitizer keeps freed blocks in quarantine, so the string's growth costs more there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t PeakAllowance = std::size_t{512} << 20;
#else
constexpr std::size_t PeakAllowance = std::size_t{96} << 20;
#endif

// The process's peak resident memory so far, in bytes.
std::size_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// /endless: a chunked body that never ends; /bomb: 256 MiB of zeros as about 256 KiB of gzip;
// /trickle: a 100-byte body at one byte a second; /cut: a body of announced length 100000 that
// stops after 1000 bytes; /headers: 50 MB of response headers.
class HostileServer {
public:
    HostileServer() : bomb_(GzipOfZeros(std::size_t{256} << 20)) {
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](std::size_t, httplib::DataSink& sink) {
                                                      static const std::string chunk(1 << 16, 'x');
                                                      return !stopping_ && sink.write(chunk.data(), chunk.size());
                                                  });
        });
        server_.Get("/bomb", [this](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Encoding", "gzip");
            response.set_content(bomb_, "application/json");
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100, "text/plain",
                                          [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              for (int i = 0; i < 10 && !stopping_; ++i)
                                                  std::this_thread::sleep_for(100ms);
                                              return !stopping_ && sink.write("x", 1);
                                          });
        });
        server_.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100000, "text/plain",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset >= 1000)
                                                  return false;
                                              static const std::string part(1000, 'y');
                                              return sink.write(part.data(), part.size());
                                          });
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
        StartHeaderServer();
    }
    ~HostileServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
        ::shutdown(headerSocket_, SHUT_RDWR);
        ::close(headerSocket_);
        headerThread_.join();
    }
    std::string Url(const std::string& path) const {
        const int port = path == "/headers" ? headerPort_ : port_;
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    std::size_t BombSize() const { return bomb_.size(); }

private:
    // cpp-httplib builds a response's whole header block in memory (in this same process, where it
    // would hide the client's figure), so the 50 MB of headers come from a plain socket that writes
    // one 1000-byte line 50,000 times.
    void StartHeaderServer() {
        headerSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(headerSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(headerSocket_, 4);
        socklen_t length = sizeof address;
        ::getsockname(headerSocket_, reinterpret_cast<sockaddr*>(&address), &length);
        headerPort_ = ntohs(address.sin_port);
        headerThread_ = std::thread([this] {
            const std::string line = "X-Filler: " + std::string(988, 'h') + "\r\n";
            while (!stopping_) {
                const int client = ::accept(headerSocket_, nullptr, nullptr);
                if (client < 0)
                    return;
                char request[4096];
                (void)::recv(client, request, sizeof request, 0);
                const std::string status = "HTTP/1.1 200 OK\r\n";
                bool open = ::send(client, status.data(), status.size(), MSG_NOSIGNAL) > 0;
                for (int i = 0; i < 50000 && open && !stopping_; ++i)
                    open = ::send(client, line.data(), line.size(), MSG_NOSIGNAL) > 0;
                ::close(client);
            }
        });
    }

    const std::string bomb_;
    std::atomic<bool> stopping_ = false;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    int headerSocket_ = -1;
    int headerPort_ = 0;
    std::thread headerThread_;
};

struct HostileCase {
    const char* name;
    const char* path;
    // The limits the request sets beyond the defaults.
    std::function<void(HttpRequest&)> limit;
    // What the failure's message holds.
    const char* message;
    bool timeout = false;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileServers : public testing::TestWithParam<std::tuple<HttpClientBackendType, HostileCase>> {};

TEST_P(HostileServers, FailTheSendSoonAndWithinTheLimits) {
    static HostileServer server;
    const auto& [backend, c] = GetParam();
    std::shared_ptr<HttpMessageHandler> handler;
    if (backend == HttpClientBackendType::SocketsHandler)
        handler = std::make_shared<SocketsHttpHandler>();
    else
        handler = std::make_shared<WebRequestHandler>();
    HttpRequest request;
    request.Url = server.Url(c.path);
    if (c.limit)
        c.limit(request);

    const std::size_t before = PeakMemory();
    const auto start = std::chrono::steady_clock::now();
    Engine::Testing::FramePump pump;
    Engine::Task<HttpResponse> task = handler->SendAsync(request, {});
    ASSERT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); })) << "the send did not finish";
    const auto elapsed = std::chrono::steady_clock::now() - start;
    try {
        const HttpResponse response = std::move(task).GetResult();
        FAIL() << "answered " << response.StatusCode << " with " << response.Body.size() << " bytes";
    } catch (const HttpTimeoutException& e) {
        EXPECT_TRUE(c.timeout) << e.what();
    } catch (const HttpRequestException& e) {
        EXPECT_FALSE(c.timeout) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_LT(elapsed, 10s);
    // The body limit plus the string's growth; far below the gigabytes a send once held.
    EXPECT_LT(PeakMemory() - before, PeakAllowance) << "peak grew by " << (PeakMemory() - before);
}

const HostileCase Cases[] = {
    {"EndlessBody", "/endless", {}, "larger than 16777216 bytes"},
    {"GzipBombPastTheBodyLimit", "/bomb", {}, ""},
    {"GzipBombWithinALargeBodyLimit", "/bomb",
     [](HttpRequest& r) { r.MaxBodyBytes = HttpRequest::DownloadMaxBodyBytes; }, "inflates more than 200 times"},
    {"TrickleBelowTheLowSpeedLimit", "/trickle", [](HttpRequest& r) { r.LowSpeedTime = 2s; }, "", true},
    {"TrickleWithATimeOut", "/trickle", [](HttpRequest& r) { r.Timeout = 1500ms; }, "", true},
    {"BodyCutOffAfterTheStatusLine", "/cut", {}, ""},
    {"FiftyMegabytesOfHeaders", "/headers", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Backends, HostileServers,
                         testing::Combine(testing::Values(HttpClientBackendType::SocketsHandler,
                                                          HttpClientBackendType::PlatformWebRequest),
                                          testing::ValuesIn(Cases)),
                         [](const auto& info) {
                             return Configurations::EnumName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
