// A cloud client that is signed in and answers the account's start-up calls at once, for the tests
// that script one call of the online service.
#pragma once

#include "src/Integration/Cirrova.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

// Signed in; the session refresh, the garden catalogues and the player's items complete at once
// (empty). A test derives from it and overrides the call it scripts; every other call of the
// service is the client's default.
class SignedInClient : public Integration::CirrovaClient {
public:
    bool IsLogin() const override { return true; }
    Engine::Task<> RefreshSession(Engine::CancellationToken) override {
        return Engine::Task<>::CompletedTask();
    }
    void Logout() override {}
    void StartSessionDaemon() override {}
    Engine::Task<Integration::GardenItemList> GetGardenItemList() override {
        return Engine::Task<Integration::GardenItemList>::FromResult({});
    }
    Engine::Task<Integration::GardenItemList> GetGardenPlantList() override {
        return Engine::Task<Integration::GardenItemList>::FromResult({});
    }
    Engine::Task<std::vector<std::uint32_t>> FetchUserItems(Engine::CancellationToken) override {
        return Engine::Task<std::vector<std::uint32_t>>::FromResult({});
    }
};

} // namespace TestSupport
