// The five boot tasks the loading screen runs, in order: the shader warm-up, the cloud client's
// start, the cloud session, the online configuration and the garden catalogues.
#pragma once

#include "src/Bootstrap/Startup/BootstrapTask.h"

#include <functional>
#include <memory>

namespace Bootstrap {

// Warms the engine's shared materials (their shaders), one a frame. A material that cannot be made
// is logged and skipped: the game can still draw without the warm-up, so the task always finishes.
class AnomaliesShaderWarmUpTask final : public BootstrapTask {
public:
    using Warmer = std::function<void()>;
    // The engine's default materials.
    AnomaliesShaderWarmUpTask();
    explicit AnomaliesShaderWarmUpTask(std::vector<Warmer> warmers) : warmers_(std::move(warmers)) {}

    std::string Title() const override;
    Engine::Task<> Execute() override;

private:
    std::vector<Warmer> warmers_;
};

// Starts the cloud client; a failure asks retry or offline with every nested message.
class CirrovaInitializeTask final : public NetworkBootstrapTask {
public:
    explicit CirrovaInitializeTask(std::shared_ptr<IBootFailurePrompt> prompt);
    Engine::Task<> Execute() override;
};

// Refreshes the session of a signed-in player and starts the session daemon; never faults. Only an
// answer of the service that the session is invalid signs the player out; any other failure (the
// network, the service itself) keeps the stored credential and goes on offline for this run.
class CirrovaSessionTask final : public NetworkBootstrapTask {
public:
    explicit CirrovaSessionTask(std::shared_ptr<IBootFailurePrompt> prompt);
    Engine::Task<> Execute() override;
    // Takes the signed-in player's profile into the save (installed by the composition root); a
    // failure is logged and the start-up goes on.
    static inline std::function<Engine::Task<>(Engine::CancellationToken)> UpdateProfile;
};

// Loads the online game configuration; a failure asks retry or offline.
class OnlineConfigurationInitializeTask final : public NetworkBootstrapTask {
public:
    explicit OnlineConfigurationInitializeTask(std::shared_ptr<IBootFailurePrompt> prompt);
    Engine::Task<> Execute() override;
};

// Installs the garden catalogues (sorted by Id) and, signed in, fetches the player's items; with the
// cloud off it finishes at once. Going on offline after its failure switches the cloud off.
class ItemConfigFetchTask final : public NetworkBootstrapTask {
public:
    explicit ItemConfigFetchTask(std::shared_ptr<IBootFailurePrompt> prompt);
    Engine::Task<> Execute() override;

protected:
    void OnOffline() override;
};

// The queue of the loading screen, in order.
std::deque<std::shared_ptr<BootstrapTask>> MakeBootTasks(std::shared_ptr<IBootFailurePrompt> prompt);

} // namespace Bootstrap
