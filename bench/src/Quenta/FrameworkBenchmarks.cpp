// Per-frame costs of the framework: the resource manager's release pass over 10,000 live handles,
// and the rebuild of 500 bound labels.
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/UI/Binding/Binding.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A scheme whose loads are made in memory, so only the manager's own work is measured.
class MemoryHandler final : public Quenta::IResHandler {
public:
    void Initialize(const Quenta::ResUri& uri) override { location_ = uri.Location(); }
    Engine::Task<std::shared_ptr<void>> LoadAsync(std::type_index) override {
        return Engine::Task<std::shared_ptr<void>>::FromResult(nullptr);
    }
    std::shared_ptr<void> Load(std::type_index) override { return std::make_shared<Engine::TextAsset>(location_, ""); }
    void Release() override {}

private:
    std::string location_;
};

struct HeadlessEngine {
    HeadlessEngine() {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Application::Step();
    }
    ~HeadlessEngine() { Engine::Application::Shutdown(); }
};

// 10,000 handles each held by a scene usage and a spent temporary usage in front of it: the pass
// asks each composite, skips the spent member for good and releases nothing.
void BM_ReleasePass10000LiveHandles(benchmark::State& state) {
    HeadlessEngine engine;
    static const bool declared = [] {
        Quenta::ResManager::DeclareHandlerClass("MemoryHandler", "memory", [] { return std::make_unique<MemoryHandler>(); });
        return true;
    }();
    (void)declared;
    Quenta::ResManager& manager = Quenta::ResManager::Instance();
    for (int i = 0; i < 10000; ++i) {
        const std::string uri = "memory:///Assets/" + std::to_string(i);
        manager.Load<Engine::TextAsset>(uri, Quenta::ResUsage::Temp(0));
        manager.Load<Engine::TextAsset>(uri, Quenta::ResUsage::Scene());
    }
    for (auto _ : state)
        manager.ReleaseIdleResources();
    if (manager.HandleCount() != 10000)
        state.SkipWithError("handles were released");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReleasePass10000LiveHandles);

class Scoreboard : public Quenta::BindingView {
public:
    std::shared_ptr<Quenta::Binding<int>> score;
    std::shared_ptr<Quenta::Binding<double>> accuracy;
    std::string Formatter() const override { return ""; }
    const Quenta::BindingTable& RuntimeBindingFields() const override { return BindingFields(); }
    QUENTA_BINDING_FIELDS(Scoreboard, QUENTA_BIND(Scoreboard, score), QUENTA_BIND(Scoreboard, accuracy))
};

// 500 labels over two bindings: both change, each label is rebuilt once.
void BM_BindingRebuild500Labels(benchmark::State& state) {
    HeadlessEngine engine;
    Engine::GameObject* root = Engine::UIFactory::CreateCanvas("Board")->GetGameObject();
    root->SetActive(false);
    for (int i = 0; i < 500; ++i)
        Engine::UIFactory::CreateLabel(root->GetTransform(), "#" + std::to_string(i) + " {{score:N0}} ({{accuracy:P2}})");
    Scoreboard* board = root->AddComponent<Scoreboard>();
    root->SetActive(true);
    Quenta::BindingViewGuard::RunScheduled();
    int value = 0;
    for (auto _ : state) {
        board->score->SetValue(++value);
        board->accuracy->SetValue(value / 1e6);
        Quenta::BindingViewGuard::RunScheduled();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_BindingRebuild500Labels);

} // namespace
