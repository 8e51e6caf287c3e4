// UI::ErrorPopup: a debug overlay that shows every logged error one at a time (copy, silence, dump)
// and keeps the last messages of every level for a dump file in the logs folder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>

namespace Engine {
class GameObject;
class Label;
} // namespace Engine

namespace UI {

class ErrorPopup : public Engine::Behaviour {
public:
    static constexpr const char* TemplateUri = "resources:///DebugErrorPopup";
    // The one logs folder of the game, under the data path.
    static constexpr const char* LogsFolder = "logs";
    static constexpr std::size_t MaxErrors = 999;
    static constexpr std::size_t MaxLogs = 9999;

    struct LogContent {
        std::chrono::system_clock::time_point Time;
        std::string Message;
        std::string StackTrace;
        Engine::LogType LogType = Engine::LogType::Log;
    };

    Engine::Label* LogMsg = nullptr;
    Engine::GameObject* Panel = nullptr;
    Engine::GameObject* OperationGroup = nullptr;
    Engine::GameObject* TipGroup = nullptr;

    // Makes the popup from its template and keeps it across scene loads.
    static ErrorPopup* Create();

    void CopyAndClose();
    void Suppress();
    // Writes every kept message to "<data path>/logs/<guid>.log"; returns the file.
    std::filesystem::path Dump();
    void CloseTip();

    const std::deque<std::pair<std::string, std::string>>& Waiting() const { return errStack_; }
    const std::deque<LogContent>& Logs() const { return logs_; }
    // The folder dumps go to (the data path unless set, for tests).
    static void SetDataFolder(std::filesystem::path folder);

    // One engine log message (main thread).
    void OnMessage(const std::string& message, const std::string& stackTrace, Engine::LogType type);
    // The dump text of the kept messages.
    std::string DumpText() const;
    static std::uint32_t HashText(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Render();
    void DropSuppressedHead();

    std::deque<std::pair<std::string, std::string>> errStack_;
    std::deque<LogContent> logs_;
    std::unordered_set<std::uint32_t> suppressed_;
    Engine::SubscriptionId subscription_ = 0;
};

} // namespace UI
