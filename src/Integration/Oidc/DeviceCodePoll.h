// Integration::Oidc::DeviceCodePoll: the token poll of a device-code sign-in (RFC 8628): polls at
// once, then every interval (5 s when the issuer names none, 5 s more after each "slow_down"),
// until a token, a refusal, the code's expiry or a cancellation ends it. Every end is announced with
// an outcome word, so the code's dialog closes and the player learns why.
#pragma once

#include "src/Integration/Oidc/DeviceCodeClient.h"

#include "engine/tasks/CancellationToken.h"

#include <chrono>
#include <functional>
#include <string>

namespace Integration::Oidc {

// The outcome of a device-code sign-in, as published for its dialog.
struct DeviceCodeLoginArgs {
    static constexpr const char* Success = "success";
    static constexpr const char* Denied = "denied";
    static constexpr const char* Expired = "expired";
    static constexpr const char* Error = "error";
    // The poll was stopped (a new device sign-in started, the page was left).
    static constexpr const char* Cancelled = "cancelled";

    DeviceCodeLoginArgs(std::string message, std::string deviceCode = {})
        : Message(std::move(message)), DeviceCode(std::move(deviceCode)) {}
    std::string Message;
    // The sign-in the outcome belongs to ("" for any): a dialog closes only for its own code.
    std::string DeviceCode;
};

struct DeviceCodePollHooks {
    // One token request (DeviceCodeClient::PollToken).
    std::function<Engine::Task<Token>(const std::string& deviceCode)> Poll;
    // Waits, ending early with OperationCanceledException on cancellation (a frame-driven delay
    // when empty).
    std::function<Engine::Task<>(std::chrono::seconds, Engine::CancellationToken)> Wait;
    // The clock of the deadline (the steady clock when empty).
    std::function<std::chrono::steady_clock::time_point()> Now;
    // Completes the sign-in with the token on the main thread; false when nobody is there any
    // more to take it (the panel was closed): then nothing is published.
    std::function<Engine::Task<bool>(const Token&)> SignIn;
    // Announces the outcome (DeviceCodeLoginArgs words).
    std::function<void(const DeviceCodeLoginArgs&)> Publish;
};

// Polls until the sign-in ends; never throws (failures are logged and published as "error").
Engine::Task<> PollTokenLoop(DeviceCodePollHooks hooks, DeviceAuthorizationResponse response,
                             Engine::CancellationToken cancellation);

} // namespace Integration::Oidc
