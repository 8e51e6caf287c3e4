// Integration::CirrovaPkceLoginService: the browser sign-in's callbacks, one at a time.
#include "src/Integration/CirrovaPkceLoginService.h"

#include "src/HTTPServer/OrvaneAccountCommandHandler.h"
#include "src/Util/LogRedaction.h"
#include "src/Util/SystemUtils.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"

#include <stdexcept>

namespace Integration {

// Carries a browser sign-in from the callback server to the finished token. Begin starts the
// server and registers the pending request; the server's callback passes code and state to
// Enqueue, which starts Drain when none is active. Drain moves to the main thread and awaits
// Handle for one result after another. The mutex guards the queue, the two flags and the server
// pointer, and is released before a server is started or stopped and before a result is handled.
Token TokenFromOidc(const Oidc::Token& token) {
    Token out;
    out.TokenType = token.TokenType;
    // Zero or a negative lifetime is not copied, so out keeps the default of Token: 3600 gives
    // 3600, 0 changes nothing.
    if (token.ExpiresIn > 0) out.ExpiresIn = token.ExpiresIn;
    out.AccessToken = token.AccessToken;
    out.Scope = token.Scope;
    out.RefreshToken = token.RefreshToken;
    return out;
}

CirrovaPkceLoginService::CirrovaPkceLoginService(std::shared_ptr<Oidc::OidcClient> oidc, Steps steps,
                                                 HTTPServer::HTTPServerOptions serverOptions)
    : oidc_(std::move(oidc)), steps_(std::move(steps)), serverOptions_(std::move(serverOptions)) {}

CirrovaPkceLoginService::~CirrovaPkceLoginService() { Dispose(); }

// Calling it again replaces the running server and lifts an earlier Dispose, so results are
// accepted once more.
std::string CirrovaPkceLoginService::Begin() {
    if (!oidc_ || !oidc_->Enabled()) throw std::logic_error("The sign-in provider is not initialised.");
    std::unique_ptr<HTTPServer::HTTPServer> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(server_);
        disposed_ = false;
    }
    // Stopped outside the lock, because a callback of the old server may be waiting for mutex_ in
    // Enqueue.
    if (old) old->Stop();
    const std::int32_t port = Util::NetworkUtils::GetAvailablePort();
    // The server belongs to this object, so its callbacks hold only a weak pointer; a shared one
    // would form a cycle and keep both alive.
    std::weak_ptr<CirrovaPkceLoginService> weak = weak_from_this();
    HTTPServer::OrvaneAccountCommandHandler::SignIn signIn;
    signIn.IsPending = [weak](const std::string& state) {
        auto self = weak.lock();
        return self && self->IsPending(state);
    };
    signIn.Callback = [weak](const HTTPServer::OrvaneOidcPkceAuhtorizationCallbackCommand& command) {
        if (auto self = weak.lock()) self->Enqueue(command.Code, command.State);
    };
    auto server = std::make_unique<HTTPServer::HTTPServer>(
        port, std::make_shared<HTTPServer::OrvaneAccountCommandHandler>(port, std::move(signIn)), serverOptions_);
    server->Start();
    const Oidc::OAuthAuthorizeRequest request = oidc_->GetPkceClient().Authorize(std::to_string(port));
    {
        std::lock_guard lock(mutex_);
        server_ = std::move(server);
    }
    Engine::Log::Info("[Cirrova] browser sign-in waiting on port {}", port);
    return request.GenerateUrl();
}

std::int32_t CirrovaPkceLoginService::Port() const {
    std::lock_guard lock(mutex_);
    return server_ ? server_->Port() : 0;
}

bool CirrovaPkceLoginService::IsPending(const std::string& state) const {
    try {
        return oidc_ && oidc_->Enabled() && oidc_->GetPkceClient().IsPending(state);
    } catch (const std::exception&) {
        return false;
    }
}

void CirrovaPkceLoginService::Enqueue(std::string code, std::string state) {
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) return;
        queue_.emplace_back(std::move(code), std::move(state));
        // Only the call that flips draining_ starts a Drain. Of two results arriving together, the
        // first starts it and the second just joins the queue.
        if (!draining_) draining_ = start = true;
    }
    if (start) Drain().Forget();
}

Engine::Task<> CirrovaPkceLoginService::Drain() {
    // Holds the service alive until the queue is done, even if its owner lets go during an await.
    std::shared_ptr<CirrovaPkceLoginService> self = shared_from_this();
    co_await Engine::SwitchToMainThread();
    while (true) {
        std::pair<std::string, std::string> next;
        {
            std::lock_guard lock(mutex_);
            // The empty check and the reset of draining_ share one lock. A result queued just
            // afterwards therefore sees false and starts a new Drain instead of being left behind.
            if (queue_.empty() || disposed_) {
                queue_.clear();
                draining_ = false;
                co_return;
            }
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        co_await Handle(std::move(next.first), std::move(next.second));
    }
}

Engine::Task<bool> CirrovaPkceLoginService::Handle(std::string code, std::string state) {
    std::string failure;
    bool signedIn = false;
    try {
        if (!oidc_ || !oidc_->Enabled()) throw std::logic_error("The sign-in provider is not initialised.");
        const Oidc::ExchangeAccessTokenRequest request = oidc_->GetPkceClient().Verify(state, code);
        const Oidc::Token token = co_await request.ExchangeAccessToken();
        signedIn = steps_.Complete ? co_await steps_.Complete(TokenFromOidc(token)) : false;
        if (!signedIn) failure = "The sign-in could not be completed.";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        Engine::Log::Error("[Cirrova] Browser sign-in failed: {}", Util::LogRedaction::Redact(failure));
        if (steps_.Failed) steps_.Failed(failure);
    }
    co_return signedIn;
}

// A result already taken from the queue is still handled to its end; Drain sees disposed_ only
// before taking the next one.
void CirrovaPkceLoginService::Dispose() {
    std::unique_ptr<HTTPServer::HTTPServer> server;
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        queue_.clear();
        server = std::move(server_);
    }
    if (server) server->Stop();
}

} // namespace Integration
