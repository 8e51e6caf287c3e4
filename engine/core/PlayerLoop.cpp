// Per-phase hook registry.
#include "engine/core/PlayerLoop.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

namespace {
struct HookFunction {
    std::function<void()> fn;
    bool removed = false;
};
struct Hook {
    PlayerLoopHookId id;
    int order;
    std::shared_ptr<HookFunction> fn;
};
struct LoopState {
    std::vector<Hook> hooks[FramePhaseCount];
    // The hooks of the phase being run, as they were when it started.
    std::vector<std::shared_ptr<HookFunction>> running[FramePhaseCount];
    int depth[FramePhaseCount] = {};
    PlayerLoopHookId nextId = 0;
    FramePhase current = FramePhase::Initialization;
};
LoopState& State() {
    static LoopState state;
    return state;
}
} // namespace

std::string_view ToString(FramePhase phase) {
    switch (phase) {
    case FramePhase::Initialization: return "Initialization";
    case FramePhase::Input: return "Input";
    case FramePhase::FixedUpdate: return "FixedUpdate";
    case FramePhase::Update: return "Update";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Render: return "Render";
    }
    return "?";
}

PlayerLoopHookId PlayerLoop::AddHook(FramePhase phase, int order, std::function<void()> hook) {
    auto& list = State().hooks[static_cast<int>(phase)];
    const PlayerLoopHookId id = ++State().nextId;
    Hook h{id, order, std::make_shared<HookFunction>(HookFunction{std::move(hook)})};
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const Hook& other) { return o < other.order; });
    list.insert(pos, std::move(h));
    return id;
}

void PlayerLoop::RemoveHook(PlayerLoopHookId id) {
    for (auto& list : State().hooks) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        if (it != list.end()) {
            it->fn->removed = true;
            list.erase(it);
            return;
        }
    }
}

void PlayerLoop::Run(FramePhase phase) {
    auto& state = State();
    state.current = phase;
    const int p = static_cast<int>(phase);
    // A snapshot: a hook added now first runs in the next frame whatever its
    // order, and one removed now (itself included) does not make the next one
    // skip. A hook removed by an earlier one of this run is not called.
    std::vector<std::shared_ptr<HookFunction>> local;
    auto& snapshot = state.depth[p] == 0 ? state.running[p] : local;
    snapshot.clear();
    for (const Hook& h : state.hooks[p])
        snapshot.push_back(h.fn);
    ++state.depth[p];
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const auto& fn = snapshot[i];
        if (fn->removed)
            continue;
        try {
            fn->fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in frame hook");
        }
    }
    --state.depth[p];
    if (state.depth[p] == 0)
        snapshot.clear();
}

FramePhase PlayerLoop::CurrentPhase() { return State().current; }

} // namespace Engine

