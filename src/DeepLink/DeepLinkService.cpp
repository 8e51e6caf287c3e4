// The deep-link intake and the desktop transport.
#include "src/DeepLink/DeepLinkService.h"

#include "engine/core/Log.h"
#include "engine/tasks/ThreadPool.h"
#include "src/Corvik/IPC/IPCClient.h"
#include "src/Corvik/IPC/IPCServer.h"
#include "src/Util/ApplicationUtil.h"
#include "src/Util/Base64UrlUtils.h"
#include "src/Util/LogRedaction.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace DeepLink {

namespace {

using Util::LogRedaction;

// Takes in deep links from the launch arguments or from another process over IPC, and passes those
// for the game's web host to the registered routes. CorvikDeepLinkService unpacks a message or
// argument and calls back into DeepLinkServiceProvider, which normalises the link and asks the
// router for a handler. Listening and the launch link are processed on the thread pool, so routes
// should be registered before either starts. VexDeepLink keeps the one provider and the web host
// behind a shared mutex. A newly started process uses HandOverLink to send its link to an instance
// that already listens.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Empty text counts as blank, since std::all_of is true for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Scheme and host of an absolute URL; none when the text is not one.
struct AbsoluteUrl {
    std::string scheme;
    // In lower case, without user name or port; empty when no "//" follows the scheme.
    std::string host;
};

std::optional<AbsoluteUrl> ParseAbsolute(std::string_view text) {
    // White space and control characters are refused anywhere in the text, so a line break inside
    // a link makes it invalid.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f)
            return std::nullopt;
    const auto colon = text.find(':');
    // A colon at 0 would mean an empty scheme. Empty text has no colon, so text[0] is not read for
    // it.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = text[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    AbsoluteUrl url{Lower(text.substr(0, colon)), ""};
    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) == "//") {
        std::string_view authority = rest.substr(2);
        // The authority ends at the first "/", "?" or "#". Cutting there first keeps an "@" or ":"
        // in the path or query from being read as part of the host.
        authority = authority.substr(0, authority.find_first_of("/?#"));
        // The last "@" ends the user part, so "a@b@host" yields "host", the part that NormalizeUri
        // compares.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos)
            authority = authority.substr(at + 1);
        // A bracketed IPv6 address contains colons itself, so it is cut at its closing bracket
        // instead of at the first colon.
        if (!authority.empty() && authority.front() == '[') {
            const auto close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            authority = authority.substr(0, close + 1);
        } else if (const auto port = authority.find(':'); port != std::string_view::npos) {
            const std::string_view digits = authority.substr(port + 1);
            // The port must be digits but may be empty: "host:443" and "host:" both yield "host".
            if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
                return std::nullopt;
            authority = authority.substr(0, port);
        }
        url.host = Lower(authority);
        if ((url.scheme == "http" || url.scheme == "https") && url.host.empty())
            return std::nullopt;
    } else if (url.scheme == "http" || url.scheme == "https") {
        return std::nullopt;
    }
    return url;
}

std::string& WebHostValue() {
    static std::string host = "orvane.app";
    return host;
}

// Guards both the web host and the provider slot. std::mutex is not recursive, so code running
// under it must not call WebHost() or Server().
std::mutex& ServerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<DeepLinkServiceProvider>& ServerSlot() {
    static std::unique_ptr<DeepLinkServiceProvider> provider;
    return provider;
}

} // namespace

// ---- CorvikDeepLinkService ----

CorvikDeepLinkService::CorvikDeepLinkService(ReceiveAction onReceive, std::string channelName,
                                             std::optional<std::vector<std::string>> args)
    : onReceive_(std::move(onReceive)), channelName_(std::move(channelName)), args_(std::move(args)) {}

CorvikDeepLinkService::~CorvikDeepLinkService() {
    // An exception leaving a destructor would end the process, so a failing Stop is logged
    // instead.
    try {
        Stop();
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

void CorvikDeepLinkService::Listen() {
    // A server is made on the first call and again after Stop, which drops the old one. The accept
    // callback is set before listening starts, so that the first client finds it. It captures
    // this, so the server has to be stopped before the object goes.
    if (!ipcServer_) {
        ipcServer_ = Corvik::IPC::IPCServer::Create(channelName_);
        ipcServer_->OnAccept([this](Corvik::IPC::IPCClient& client) { OnAccept(client); });
    }
    ipcServer_->Listen();
    Engine::Log::Info("corvik deep link service started");
}

void CorvikDeepLinkService::Stop() {
    if (!ipcServer_)
        return;
    ipcServer_->Stop();
    ipcServer_.reset();
    Engine::Log::Info("corvik deep link service stopped");
}

void CorvikDeepLinkService::OnAccept(Corvik::IPC::IPCClient& client) {
    std::string buffer;
    std::int64_t received = 0;
    try {
        // An empty chunk ends the message. With a limit of 100, chunks of 60 and 40 reach it
        // exactly, the loop ends and the message is handled; 60 and 50 make 110, which disconnects
        // the client and drops everything.
        while (received < MaxReceiveSize) {
            const std::vector<std::uint8_t> chunk = client.Receive();
            if (chunk.empty())
                break;
            buffer.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            received += static_cast<std::int64_t>(chunk.size());
            if (received > MaxReceiveSize) {
                Engine::Log::Error("received size exceeds maximum allowed size");
                client.Disconnect();
                // Nothing past the limit is handled: the message is dropped whole.
                buffer.clear();
            }
        }
    } catch (...) {
    }
    // A receive error also leads here, with what arrived before it. A message cut short that way
    // is no longer valid JSON and is refused in OnIPCReceive.
    if (received > MaxReceiveSize)
        return;
    OnIPCReceive(buffer);
}

void CorvikDeepLinkService::OnIPCReceive(const std::string& data) {
    try {
        // With exceptions switched off, malformed text gives a discarded value that is not an
        // object, so bad JSON and JSON of another kind take the same path below.
        const nlohmann::json command = nlohmann::json::parse(data, nullptr, false);
        if (!command.is_object())
            throw std::runtime_error("Object reference not set to an instance of an object.");
        std::optional<std::string> type, payload;
        for (const auto& [name, value] : command.items()) {
            // Names match in any case. Should both "Type" and "type" be present, the lower-case
            // one wins, as the library's default objects are walked in sorted order and capitals
            // sort first.
            const std::string key = Lower(name);
            if (key == "type" && value.is_string())
                type = value.get<std::string>();
            else if (key == "payload" && value.is_string())
                payload = value.get<std::string>();
        }
        // An empty optional differs from any text, so a missing or non-string type is refused as
        // well.
        if (type != "deeplink")
            throw std::logic_error("unknown IPC command: " + type.value_or(""));
        // A missing payload is passed on as empty text, which NormalizeUri refuses as blank.
        onReceive_(payload.value_or(""));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("bad IPC command: ") + LogRedaction::Redact(e.what()));
    }
}

void CorvikDeepLinkService::WakeUpLink() {
    // The encoded argument has its own try block, so one that cannot be decoded does not keep the
    // plain link below from being handled.
    try {
        const auto value = args_ ? Util::ApplicationUtil::GetArg("--vex-deep-link", *args_)
                                 : Util::ApplicationUtil::GetArg("--vex-deep-link");
        if (value && !value->empty())
            OnIPCReceive(Util::Base64UrlUtils::Decode(*value));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("bad --vex-deep-link argument: ") + e.what());
    }
    // The plain link a desktop launcher started this process with.
    const std::string link = args_ ? LaunchLinkArgument(*args_).value_or("") : Util::ApplicationUtil::AbsoluteURL();
    if (!link.empty())
        onReceive_(link);
}

// ---- DeepLinkServiceProvider ----

DeepLinkServiceProvider::DeepLinkServiceProvider(
    const std::function<std::unique_ptr<DeepLinkService>(DeepLinkService::ReceiveAction)>& makeService)
    : service_(makeService([this](const std::string& link) { OnReceive(link); })) {}

void DeepLinkServiceProvider::RegisterHandler(std::string_view pattern, Handler handler) {
    router_.RegisterHandler(pattern, std::move(handler));
}

void DeepLinkServiceProvider::RegisterHandler(const std::vector<std::string>& patterns,
                                              const Handler& handler) {
    router_.RegisterHandler(patterns, handler);
}

std::string DeepLinkServiceProvider::NormalizeUri(std::string_view input) {
    if (IsBlank(input))
        throw DeepLinkArgumentException("empty string, ", "input");
    std::string text(input);
    std::optional<std::string> taken;
    if (StartsWithIgnoreCase(input, "orvane:///")) {
        taken = std::string(input.substr(10));
    } else if (StartsWithIgnoreCase(input, "orvane://")) {
        taken = std::string(input.substr(9));
    } else if (StartsWithIgnoreCase(input, "orvane:")) {
        std::string_view rest = input.substr(7);
        while (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        taken = std::string(rest);
    }
    // The remaining text becomes a path on the web host, so "garden/reward" turns into
    // "/garden/reward" there and both link forms share one set of routes.
    if (taken)
        text = "https://" + VexDeepLink::WebHost() + "/" + *taken;
    const auto url = ParseAbsolute(text);
    if (!url)
        throw DeepLinkArgumentException("invalid url: " + text, "input");
    if (url->scheme != "http" && url->scheme != "https")
        throw DeepLinkArgumentException("invalid scheme", "input");
    // Both sides are in lower case and the link's port is already cut off, so neither letter case
    // nor port affects the comparison.
    if (url->host != Lower(VexDeepLink::WebHost()))
        throw DeepLinkArgumentException("invalid host", "input");
    // Returns the text with its own letter case; only the parsed scheme and host were lowered, so
    // ids in the path stay intact.
    return text;
}

void DeepLinkServiceProvider::OnReceive(const std::string& link) {
    // Links carry sign-in codes and states: only the redacted form reaches the log.
    Engine::Log::Info("Deeplink: " + LogRedaction::Redact(link));
    try {
        const std::string url = NormalizeUri(link);
        if (auto handler = router_.GetHandler(url))
            handler(link);
        else
            Engine::Log::Info("no handler found for link: " + LogRedaction::Redact(link));
    } catch (const std::exception& e) {
        // Redacted too, because NormalizeUri puts the whole link into its "invalid url" message.
        // Catching here keeps one bad link from disturbing the thread that delivered it.
        Engine::Log::Error(LogRedaction::Redact(e.what()));
    }
}

void DeepLinkServiceProvider::Init() {
    if (initialized_) {
        Engine::Log::Info("DeepLinkServiceProvider already initialized, skipping.");
        return;
    }
    initialized_ = true;
}

void DeepLinkServiceProvider::Listen() {
    if (started_) {
        Engine::Log::Info("DeepLinkServiceProvider already started, skipping.");
        return;
    }
    // Set before the work is posted, so a second call cannot queue it again. It stays set if
    // listening fails, so this provider does not retry. The posted task uses this, so the provider
    // must outlive it.
    started_ = true;
    Engine::ThreadPool::Instance().Post([this] {
        try {
            service_->Listen();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("deep link service failed to listen: ") + e.what());
        }
    });
}

void DeepLinkServiceProvider::WakeUpLink() {
    if (wakeupLinkProcessed_) {
        Engine::Log::Info("DeepLinkServiceProvider already processed WakeUpLink, skipping.");
        return;
    }
    // The launch link is handled once per provider; repeating it would trigger the same route
    // again.
    wakeupLinkProcessed_ = true;
    Engine::ThreadPool::Instance().Post([this] { service_->WakeUpLink(); });
}

// The started flag is left set, so a later Listen on the same provider is skipped; listening again
// takes a new provider through ResetServer.
void DeepLinkServiceProvider::End() {
    service_->Stop();
}

// ---- VexDeepLink ----

std::string VexDeepLink::WebHost() {
    // Returns a copy, so the caller does not read the string after the lock is released.
    std::lock_guard lock(ServerMutex());
    return WebHostValue();
}

void VexDeepLink::SetWebHost(std::string host) {
    std::lock_guard lock(ServerMutex());
    WebHostValue() = std::move(host);
}

DeepLinkServiceProvider& VexDeepLink::Server() {
    std::lock_guard lock(ServerMutex());
    auto& slot = ServerSlot();
    if (!slot) {
        // Has to happen before WakeUpLink runs: a service made without an argument list reads the
        // plain launch link from AbsoluteURL.
        Util::ApplicationUtil::SetAbsoluteURL(
            LaunchLinkArgument(Util::ApplicationUtil::CommandLineArgs()).value_or(""));
        slot = std::make_unique<DeepLinkServiceProvider>([](DeepLinkService::ReceiveAction receive) {
            return std::make_unique<CorvikDeepLinkService>(std::move(receive), std::string(ChannelName));
        });
    }
    // The reference is good until ResetServer replaces the provider.
    return *slot;
}

void VexDeepLink::ResetServer(std::unique_ptr<DeepLinkServiceProvider> provider) {
    std::unique_ptr<DeepLinkServiceProvider> old;
    {
        // Only the exchange is done under the lock. The old provider is stopped and destroyed
        // after it, so link handling that still needs WebHost() can take the mutex meanwhile.
        // Passing null makes the next Server() call build the default provider.
        std::lock_guard lock(ServerMutex());
        old = std::move(ServerSlot());
        ServerSlot() = std::move(provider);
    }
    if (old)
        old->End();
}

void VexDeepLink::Init() {
    RegisterScheme();
    Server().Init();
}

void VexDeepLink::RegisterScheme() {
    Engine::Log::Info("registering scheme");
    Engine::Log::Info("corvik launcher path: " + GetCorvikLauncherPath());
}

std::string VexDeepLink::GetCorvikLauncherPath() {
    std::error_code error;
    // The error_code overload does not throw for a link that cannot be read; the result is then
    // empty.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string VexDeepLink::BuildScoreShareLink(std::string_view scoreId) {
    // The path fits the "/scores/:scoreId" route, so opening the shared link leads back to that
    // score.
    return "https://" + WebHost() + "/scores/" + std::string(scoreId);
}

// ---- hand-over ----

std::string MakeDeepLinkCommand(std::string_view link) {
    // The keys are the ones OnIPCReceive looks for. dump() escapes quotes in the link and throws
    // on text that is not valid UTF-8, which HandOverLink reports as NoLink.
    return nlohmann::json{{"type", "deeplink"}, {"payload", std::string(link)}}.dump();
}

std::optional<std::string> LaunchLinkArgument(const std::vector<std::string>& args) {
    // Starts at 1 because the first argument is the program's own name; the first match wins.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (StartsWithIgnoreCase(args[i], "orvane:"))
            return args[i];
    return std::nullopt;
}

std::optional<std::string> HandOverMessage(const std::vector<std::string>& args) {
    const auto value = Util::ApplicationUtil::GetArg("--vex-deep-link", args);
    // The encoded argument takes precedence over a plain link. Its decoded bytes are sent as they
    // are, so they must already be a JSON command, while a plain link gets wrapped in one.
    if (value && !value->empty())
        return Util::Base64UrlUtils::DecodeBytes(*value);
    if (const auto link = LaunchLinkArgument(args))
        return MakeDeepLinkCommand(*link);
    return std::nullopt;
}

HandOverResult HandOverLink(const std::vector<std::string>& args, std::string_view channelName) {
    std::optional<std::string> message;
    try {
        message = HandOverMessage(args);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("bad --vex-deep-link argument: ") + e.what());
        return HandOverResult::NoLink;
    }
    if (!message)
        return HandOverResult::NoLink;
    std::unique_ptr<Corvik::IPC::IPCClient> client;
    try {
        client = Corvik::IPC::IPCClient::Create(channelName);
    } catch (const std::exception&) {
        // Not being able to connect is the usual case when no other instance runs, so it is not
        // logged and has a result apart from Failed, which means that sending broke off.
        return HandOverResult::Unreachable;
    }
    try {
        client->Send(std::vector<std::uint8_t>(message->begin(), message->end()));
        client->Disconnect();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("could not hand the deep link to the running instance: ") + e.what());
        return HandOverResult::Failed;
    }
    Engine::Log::Info("deep link handed to the running instance");
    return HandOverResult::Handed;
}

bool HandOffToRunningInstance(const std::vector<std::string>& args, std::string_view channelName) {
    // NoLink, Unreachable and Failed all become false; callers that must tell them apart use
    // HandOverLink.
    return HandOverLink(args, channelName) == HandOverResult::Handed;
}

} // namespace DeepLink
