// The debug overlay.
#include "src/Experiments/DebugInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "src/UI/MessageBox.h"

#include <fmt/format.h>

#include <utility>

namespace Experiments {

namespace {

// Keeps the lines in the order of first use: order holds each key once, values holds its current
// text. Set adds to both together, so values.at(key) finds every key of order.
struct Lines {
    std::vector<std::string> order;
    std::map<std::string, std::string> values;
    void Set(const std::string& key, std::string value) {
        // try_emplace leaves value unmoved when the key already exists, so the else branch can
        // still move it into the old entry.
        auto [it, added] = values.try_emplace(key, std::move(value));
        if (added) {
            order.push_back(key);
        } else {
            it->second = std::move(value);
        }
    }
    bool Has(const std::string& key) const { return values.count(key) != 0; }
};

// One state for the whole process, shared by the static methods and by every DebugInfo component.
// Only pending has a lock; the other members belong to the main thread. ticks covers the second in
// progress, lticks keeps each key's last finished count.
struct State {
    Lines infos;
    std::map<std::string, int> ticks;
    std::vector<std::string> tickOrder;
    std::map<std::string, int> fticks;
    std::map<std::string, int> lticks;
    float accumulateTime = 0;
    bool logRegistered = false;
    Engine::SubscriptionId subscription = 0;
    DebugInfo* subscriber = nullptr;
    // Errors logged on any thread, shown by the next frame of the main thread.
    std::mutex pendingLock;
    std::vector<std::pair<std::string, std::string>> pending;
};

State& S() {
    static State state;
    return state;
}

} // namespace

void DebugInfo::Output(const std::string& key, const std::string& value) {
    S().infos.Set(key, value);
}

void DebugInfo::Tick(const std::string& key) {
    auto [it, added] = S().ticks.try_emplace(key, 0);
    if (added) {
        S().tickOrder.push_back(key);
    }
    ++it->second;
}

void DebugInfo::FrameTick(const std::string& key) {
    ++S().fticks[key];
}

std::string DebugInfo::Text() {
    std::string text;
    for (const auto& key : S().infos.order) {
        text += "<b>" + key + "</b>   " + S().infos.values.at(key) + "\n";
    }
    return text;
}

std::string DebugInfo::Line(const std::string& key) {
    const auto it = S().infos.values.find(key);
    return it == S().infos.values.end() ? std::string() : it->second;
}

// With current 60, last 58 and old "58 57" the result is "<color=green>60</color> 58 57"; an equal
// count stays uncoloured.
std::string DebugInfo::HistoryLine(int current, int last, const std::string& old) {
    std::string value = std::to_string(current);
    if (current > last) {
        value = "<color=green>" + value + "</color>";
    } else if (current < last) {
        value = "<color=yellow>" + value + "</color>";
    }
    std::string line = value + " " + old;
    // The size counts the colour tags too. The tags hold no blank, so cutting at the last one
    // drops the oldest count whole, and one call drops at most one.
    if (line.size() > 200) {
        const std::size_t blank = line.rfind(' ');
        if (blank != std::string::npos) {
            line.erase(blank);
        }
    }
    return line;
}

void DebugInfo::Step(float deltaSeconds) {
    State& s = S();
    if (Instance != nullptr && Instance->text != nullptr) {
        Instance->text->SetText(Text());
    }
    s.accumulateTime += deltaSeconds;
    Tick("FPS");
    if (s.accumulateTime < 1.0f) {
        return;
    }
    s.accumulateTime = 0;
    for (const auto& key : s.tickOrder) {
        const int c = s.ticks.at(key);
        // Seeds the previous count with the present one the first time a key is seen, so that
        // HistoryLine has a value to compare with and adds no colour.
        s.lticks.try_emplace(key, c);
        if (s.infos.Has(key)) {
            s.infos.Set(key, HistoryLine(c, s.lticks.at(key), s.infos.values.at(key)));
        } else {
            s.infos.Set(key, std::to_string(c));
        }
        s.lticks[key] = c;
    }
    // A key with no tick in the next second is not visited then: its line stays, and its next
    // count is compared with the lticks value kept here.
    s.ticks.clear();
    s.tickOrder.clear();
}

void DebugInfo::EndFrame() {
    for (const auto& [key, count] : S().fticks) {
        S().infos.Set(key, std::to_string(count));
    }
    S().fticks.clear();
}

// The log subscription and its flags stay as they are, so a later Awake doesn't subscribe twice.
void DebugInfo::ResetForTesting() {
    State& s = S();
    s.infos = {};
    s.ticks.clear();
    s.tickOrder.clear();
    s.fticks.clear();
    s.lticks.clear();
    s.accumulateTime = 0;
    std::lock_guard guard(s.pendingLock);
    s.pending.clear();
}

// The newest component becomes Instance and drives the overlay, but the log is subscribed to only
// once. OnLog is static and uses only the shared state, so it doesn't depend on the subscribing
// component staying alive.
void DebugInfo::Awake() {
    Instance = this;
    text = GetGameObject()->GetComponent<Engine::Label>();
    State& s = S();
    if (!s.logRegistered) {
        s.logRegistered = true;
        s.subscriber = this;
        s.subscription = Engine::Log::MessageReceived().Subscribe(OnLog);
    }
}

void DebugInfo::OnLog(const std::string& message, const std::string& stackTrace, Engine::LogType type) {
    if (type != Engine::LogType::Error && type != Engine::LogType::Exception) {
        return;
    }
    // The trace is captured before the lock is taken, which keeps the locked part short.
    const std::string trace = stackTrace.empty() ? Engine::CaptureStackTrace(2) : stackTrace;
    std::lock_guard guard(S().pendingLock);
    // A storm of errors shows its first few boxes, not one per frame for minutes.
    if (S().pending.size() < 8) {
        S().pending.emplace_back(message, trace);
    }
}

void DebugInfo::ShowPending() {
    std::vector<std::pair<std::string, std::string>> pending;
    {
        // The lock covers only the swap. An error logged while a box is being shown could bring
        // OnLog back on this thread, and it must be able to take the lock; its entry then waits
        // for the next call.
        std::lock_guard guard(S().pendingLock);
        pending.swap(S().pending);
    }
    for (const auto& [message, trace] : pending) {
        try {
            UI::MessageBox::Show(ErrorTitle, message + "\n" + trace);
        } catch (const std::exception&) {
            try {
                UI::MessageBox::Show(ErrorTitle, "输出错误信息时发生错误：" + message + "\n" + trace);
            } catch (const std::exception&) {
                // Nothing left to show it with; the log file has it.
            }
        }
    }
}

// Pending errors are shown by whichever component updates first, even one that is no longer
// Instance. The "Frame" line is set before Step, so the text Step builds already has this frame's
// time.
void DebugInfo::Update() {
    ShowPending();
    if (Instance != this) {
        return;
    }
    const float delta = Engine::Time::DeltaTime();
    Output("Frame", fmt::format("{:.2f} ms", Engine::Time::UnscaledDeltaTime() * 1000.0f));
    Step(delta);
}

void DebugInfo::LateUpdate() {
    if (Instance == this) {
        EndFrame();
    }
}

void DebugInfo::OnDestroy() {
    // A newer component may have taken over Instance, and its overlay must go on.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void DebugInfo::OnApplicationQuit() {
    State& s = S();
    if (s.subscriber == this && s.subscription != 0) {
        Engine::Log::MessageReceived().Unsubscribe(s.subscription);
        s.subscription = 0;
    }
}

} // namespace Experiments
