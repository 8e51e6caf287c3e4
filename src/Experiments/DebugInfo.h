// Experiments::DebugInfo: the debug overlay. Any code publishes named lines to it and counts events
// per second or per frame; every logged error or exception becomes a message box.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {
class Label;
}

namespace Experiments {

class DebugInfo : public Engine::Behaviour {
public:
    static inline DebugInfo* Instance = nullptr;
    static constexpr const char* ErrorTitle = "游戏发生错误";

    // Sets the line of key (added at the end when new). Main thread.
    static void Output(const std::string& key, const std::string& value);
    // Counts one event of key in the second in progress (the line shows each second's count).
    static void Tick(const std::string& key);
    // Counts one event of key in the frame in progress (the line shows the last counted frame's count).
    static void FrameTick(const std::string& key);
    // The overlay's text: "<b>key</b>   value" per line, in insertion order.
    static std::string Text();
    // The line of key; empty when there is none.
    static std::string Line(const std::string& key);
    // One frame of delta seconds: the text, the "FPS" tick and, once a second has gathered, the
    // per-second lines. Update calls it with the frame's delta time.
    static void Step(float deltaSeconds);
    // The end of a frame: the per-frame lines. LateUpdate calls it.
    static void EndFrame();
    // A per-second line's next value: c coloured by its change from l, then the old line, cut at
    // its last blank to stay within 200 characters.
    static std::string HistoryLine(int current, int last, const std::string& old);
    // Forgets every line and counter (tests).
    static void ResetForTesting();

    Engine::Label* text = nullptr;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    static void OnLog(const std::string& message, const std::string& stackTrace, Engine::LogType type);
    static void ShowPending();
};

} // namespace Experiments
