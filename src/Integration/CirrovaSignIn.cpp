// Integration: sign-in announcements and the post-sign-in steps.
#include "src/Integration/CirrovaSignIn.h"

#include "engine/core/Log.h"
#include "src/Util/LogRedaction.h"

#include <map>
#include <mutex>

namespace Integration {

namespace {

struct Listeners {
    // Guards both next and map.
    std::mutex mutex;
    int next = 1;
    std::map<int, CirrovaSignInEvents::Listener> map;
};

// Created on first use, so subscribing works even during the initialisation of other static
// objects.
Listeners& State() {
    static Listeners listeners;
    return listeners;
}

} // namespace

int CirrovaSignInEvents::Subscribe(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.next++;
    state.map.emplace(id, std::move(listener));
    return id;
}

// An unknown or already removed id has no effect.
void CirrovaSignInEvents::Unsubscribe(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.map.erase(id);
}

void CirrovaSignInEvents::Publish(bool signedIn) {
    std::map<int, Listener> copy;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // Listeners run from a copy, outside the lock, so they may subscribe or unsubscribe
        // themselves. One removed meanwhile still gets this announcement. They run in order of id,
        // and an exception from one skips the rest.
        copy = state.map;
    }
    for (const auto& [id, listener] : copy) listener(signedIn);
}

Engine::Task<bool> CirrovaLoginHandler::PerformPostLoginActions(Token token, Steps steps) {
    try {
        if (steps.StoreToken) steps.StoreToken(token);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to update session credential: {}", Util::LogRedaction::Redact(e.what()));
        // Without a stored token the sign-in counts as failed and is not announced.
        co_return false;
    }
    try {
        Engine::CancellationTokenSource source;
        if (steps.UpdateProfile) co_await steps.UpdateProfile(source.Token());
        // Shares the try block with the profile step, so a profile failure skips it. Either
        // failure is logged and the sign-in still succeeds.
        if (steps.FetchUserItems) co_await steps.FetchUserItems(source.Token());
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to fetch user data: {}", Util::LogRedaction::Redact(e.what()));
    }
    CirrovaSignInEvents::Publish(true);
    co_return true;
}

} // namespace Integration
