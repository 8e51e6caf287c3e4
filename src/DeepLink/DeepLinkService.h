// DeepLink::VexDeepLink and DeepLinkServiceProvider: the deep-link intake — link forms made
// canonical, the route table, and the transports that deliver links (desktop IPC, command line).
#pragma once

#include "src/Util/SimpleRouter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::IPC {
class IPCServer;
class IPCClient;
} // namespace Corvik::IPC

namespace DeepLink {

// A link refused by NormalizeUri; what() is the message, ParamName() the argument's name.
class DeepLinkArgumentException : public std::invalid_argument {
public:
    DeepLinkArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// A transport of links. Each implementation hands every link it receives to its receive action.
class DeepLinkService {
public:
    using ReceiveAction = std::function<void(const std::string& link)>;
    virtual ~DeepLinkService() = default;
    // Hands over the link the game was started with, if any.
    virtual void WakeUpLink() = 0;
    virtual void Listen() = 0;
    virtual void Stop() = 0;
};

// A platform without deep links.
class NopDeepLinkService final : public DeepLinkService {
public:
    void WakeUpLink() override {}
    void Listen() override {}
    void Stop() override {}
};

// The desktop transport: links from later instances over a local IPC channel of libCorvik (a
// user-only socket in $XDG_RUNTIME_DIR whose peers must run as the same user), and the link of
// this process's own command line ("--vex-deep-link <Base64 of the IPC message>", or the plain
// "orvane:…" argument a desktop launcher passes).
class CorvikDeepLinkService final : public DeepLinkService {
public:
    // The most bytes read from one connection (8 MiB).
    static constexpr std::int64_t MaxReceiveSize = 8388608;

    // args: the command line read by WakeUpLink (program path first); none reads the process's.
    CorvikDeepLinkService(ReceiveAction onReceive, std::string channelName,
                          std::optional<std::vector<std::string>> args = std::nullopt);
    ~CorvikDeepLinkService() override;

    void WakeUpLink() override;
    void Listen() override;
    void Stop() override;

    // One accepted connection: reads at most MaxReceiveSize bytes (disconnecting a peer that sends
    // more), decodes them as UTF-8 and hands the text to OnIPCReceive.
    void OnAccept(Corvik::IPC::IPCClient& client);
    // One IPC message: {"type": "deeplink", "payload": link} (member names in any case, the type
    // value exactly "deeplink"); the link goes to the receive action, anything else is logged.
    void OnIPCReceive(const std::string& data);

private:
    ReceiveAction onReceive_;
    std::string channelName_;
    std::optional<std::vector<std::string>> args_;
    std::shared_ptr<Corvik::IPC::IPCServer> ipcServer_;
};

// The intake behind VexDeepLink.
class DeepLinkServiceProvider {
public:
    using Handler = Util::SimpleRouter<std::string>::Handler;

    // service: made with this provider's OnReceive as its receive action.
    explicit DeepLinkServiceProvider(
        const std::function<std::unique_ptr<DeepLinkService>(DeepLinkService::ReceiveAction)>& makeService);

    void RegisterHandler(std::string_view pattern, Handler handler);
    void RegisterHandler(const std::vector<std::string>& patterns, const Handler& handler);

    // The canonical URL of a link: "orvane:", "orvane://" and "orvane:///" (any case) become
    // https on the game's web host; http and https URLs on that host stay as they are. Throws
    // DeepLinkArgumentException "empty string, ", "invalid url: <text>", "invalid scheme" or
    // "invalid host" (parameter "input").
    static std::string NormalizeUri(std::string_view input);

    // Handles one link: logged (query values redacted), normalised, routed; every failure is logged.
    void OnReceive(const std::string& link);
    void TriggerManually(const std::string& link) { OnReceive(link); }

    // Once each; a repeat logs its skip message. Listen and WakeUpLink run the transport's
    // operation on a thread-pool worker.
    void Init();
    void Listen();
    void WakeUpLink();
    // Stops the transport (every call).
    void End();

    DeepLinkService& Service() { return *service_; }

private:
    std::unique_ptr<DeepLinkService> service_;
    Util::SimpleRouter<std::string> router_;
    bool initialized_ = false;
    bool started_ = false;
    bool wakeupLinkProcessed_ = false;
};

// The game's static facade over the single provider.
struct VexDeepLink {
    // The IPC channel of the desktop transport.
    static constexpr std::string_view ChannelName = "orvane-deeplink";

    // The game's web host ("orvane.app" unless set); links must name it.
    static std::string WebHost();
    static void SetWebHost(std::string host);

    // The single provider, made on first use with the desktop transport; making it sets
    // ApplicationUtil's AbsoluteURL to the process's plain link argument (empty when none).
    static DeepLinkServiceProvider& Server();
    // Replaces the provider (tests and other platforms); the old one is stopped first.
    static void ResetServer(std::unique_ptr<DeepLinkServiceProvider> provider);

    // Scheme registration, then the provider's Init.
    static void Init();
    static void Listen() { Server().Listen(); }
    static void WakeUpLink() { Server().WakeUpLink(); }
    static void End() { Server().End(); }
    // Logs the launcher path; the scheme itself is registered by the installed orvane.desktop
    // (x-scheme-handler/orvane), so nothing is written at run time.
    static void RegisterScheme();
    // The running program's path.
    static std::string GetCorvikLauncherPath();
    static std::string BuildScoreShareLink(std::string_view scoreId);
};

// The link a desktop launcher passes as a plain argument ("orvane %u" of the desktop entry): the
// first argument after the program path that begins with "orvane:" (any case); none otherwise.
std::optional<std::string> LaunchLinkArgument(const std::vector<std::string>& args);

// The IPC message a second instance sends for its command line: the decoded "--vex-deep-link"
// value, else the message of its plain link argument; none when args carry no link. Throws
// (std::exception) for a bad "--vex-deep-link" value (a repeated argument, bad Base64).
std::optional<std::string> HandOverMessage(const std::vector<std::string>& args);

// How a hand-over to the running instance ended.
enum class HandOverResult {
    NoLink,      // args carry no link (or an unreadable one, logged)
    Handed,      // the running instance took the message
    Unreachable, // nobody serves the channel (yet)
    Failed,      // connected, but the message could not be sent (logged)
};

// Sends the link of args to the instance serving channelName. Logs "deep link handed to the
// running instance" when it was taken.
HandOverResult HandOverLink(const std::vector<std::string>& args,
                            std::string_view channelName = VexDeepLink::ChannelName);

// HandOverLink answered Handed: true (this process then exits 0); otherwise false.
bool HandOffToRunningInstance(const std::vector<std::string>& args,
                              std::string_view channelName = VexDeepLink::ChannelName);

// The IPC message of a link: {"type":"deeplink","payload":link}.
std::string MakeDeepLinkCommand(std::string_view link);

} // namespace DeepLink
