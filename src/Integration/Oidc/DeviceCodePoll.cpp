#include "src/Integration/Oidc/DeviceCodePoll.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"

namespace Integration::Oidc {

namespace {

Engine::Task<> FrameDelay(std::chrono::seconds wait, Engine::CancellationToken token) {
    co_await Engine::Delay(static_cast<int>(std::chrono::milliseconds(wait).count()), Engine::DelayType::Realtime,
                           token);
}

} // namespace

Engine::Task<> PollTokenLoop(DeviceCodePollHooks hooks, DeviceAuthorizationResponse response,
                             Engine::CancellationToken cancellation) {
    if (!hooks.Wait)
        hooks.Wait = FrameDelay;
    if (!hooks.Now)
        hooks.Now = [] { return std::chrono::steady_clock::now(); };
    const std::string code = response.DeviceCode;
    auto publish = [&](const char* word) {
        if (hooks.Publish)
            hooks.Publish(DeviceCodeLoginArgs(word, code));
    };
    std::chrono::seconds interval(response.Interval.value_or(5));
    const auto deadline = hooks.Now() + std::chrono::seconds(response.ExpiresIn);
    try {
        for (bool first = true;; first = false) {
            if (!first)
                co_await hooks.Wait(interval, cancellation);
            if (cancellation.IsCancellationRequested()) {
                Engine::Log::Info("[OAuth] Device sign-in stopped.");
                publish(DeviceCodeLoginArgs::Cancelled);
                co_return;
            }
            if (hooks.Now() >= deadline) {
                Engine::Log::Info("[OAuth] Device code expired.");
                publish(DeviceCodeLoginArgs::Expired);
                co_return;
            }
            std::string oauthError;
            std::string oauthMessage;
            Token token;
            try {
                token = co_await hooks.Poll(code);
            } catch (const ErrorResponseException& e) {
                oauthError = e.BaseResponseException().Error;
                oauthMessage = e.what();
                if (oauthError.empty())
                    oauthError = "(none)";
            }
            if (oauthError.empty()) {
                if (token.AccessToken.empty())
                    continue;
                Engine::Log::Info("[OAuth] Login successful, token received.");
                Engine::Log::Info("[OAuth] Closing QR Window.");
                co_await Engine::SwitchToMainThread();
                if (!hooks.SignIn || co_await hooks.SignIn(token))
                    publish(DeviceCodeLoginArgs::Success);
                co_return;
            }
            if (oauthError == "authorization_pending") {
                Engine::Log::Info("[OAuth] Waiting for user authorization...");
            } else if (oauthError == "slow_down") {
                interval += std::chrono::seconds(5);
                Engine::Log::Info("[OAuth] Slow down. New interval: {}s", interval.count());
            } else if (oauthError == "access_denied") {
                Engine::Log::Info("[OAuth] User denied access.");
                publish(DeviceCodeLoginArgs::Denied);
                co_return;
            } else if (oauthError == "expired_token") {
                Engine::Log::Info("[OAuth] Device code expired.");
                publish(DeviceCodeLoginArgs::Expired);
                co_return;
            } else {
                Engine::Log::Warning("[OAuth] Poll error: {} - {}", oauthError, oauthMessage);
                publish(DeviceCodeLoginArgs::Error);
                co_return;
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        Engine::Log::Info("[OAuth] Device sign-in stopped.");
        publish(DeviceCodeLoginArgs::Cancelled);
    } catch (const std::exception& e) {
        Engine::Log::Error("[OAuth] The device sign-in failed: {}", e.what());
        publish(DeviceCodeLoginArgs::Error);
    }
}

} // namespace Integration::Oidc
