// Per-phase hook registry.
#include "engine/core/PlayerLoop.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

namespace {
struct Hook {
    PlayerLoopHookId id;
    int order;
    std::shared_ptr<std::function<void()>> fn;
};
struct LoopState {
    std::vector<Hook> hooks[FramePhaseCount];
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
    Hook h{id, order, std::make_shared<std::function<void()>>(std::move(hook))};
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const Hook& other) { return o < other.order; });
    list.insert(pos, std::move(h));
    return id;
}

void PlayerLoop::RemoveHook(PlayerLoopHookId id) {
    for (auto& list : State().hooks) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        if (it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

void PlayerLoop::Run(FramePhase phase) {
    auto& state = State();
    state.current = phase;
    auto& list = state.hooks[static_cast<int>(phase)];
    // Index loop over a list that hooks may change: hooks keep their function
    // alive through the shared pointer while they run.
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn;
        try {
            (*fn)();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Write(LogType::Exception, "unknown exception in frame hook");
        }
    }
}

FramePhase PlayerLoop::CurrentPhase() { return State().current; }

} // namespace Engine

