// The debug error popup's queues, buttons and dump file.
#include "src/UI/ErrorPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Label.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/Util/LogRedaction.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <random>

namespace UI {

namespace {

// Collects log messages in two bounded queues: errStack_ holds the errors waiting to be shown,
// logs_ the messages of all levels for a dump. Awake subscribes to the engine log and passes
// messages from other threads on to the main thread, where OnMessage fills both queues without a
// lock. Copying and suppressing take the front of errStack_, its oldest error, then show the next
// one or hide the panel. Suppressing works by the hash of the stack trace, and Dump writes logs_
// to a new file.
std::filesystem::path& DataFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::string NewGuid() {
    std::random_device device;
    // Two 32-bit draws are joined into one 64-bit seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    const std::uint64_t high = random(), low = random();
    std::uint8_t b[16];
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        b[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    // Only the marked bits are replaced, the rest stay random: 0xab in byte 6 becomes 0x4b, and
    // 0xff in byte 8 becomes 0xbf.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80); // variant
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:"
                       "02x}{:02x}{:02x}",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                       b[14], b[15]);
}

// The local time written as it is, in the universal sortable pattern ("2026-12-28 01:02:03Z").
std::string Sortable(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are written as 2026-12.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace

void ErrorPopup::SetDataFolder(std::filesystem::path folder) {
    DataFolder() = std::move(folder);
}

std::uint32_t ErrorPopup::HashText(const std::string& text) {
    // FNV-1a: stable for the process (and beyond).
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char: a signed byte of 0x80 or more would be sign-extended and flip the
    // upper bits of the hash too.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

ErrorPopup* ErrorPopup::Create() {
    RegisterUITemplates();
    auto popup =
        Quenta::ResManager::Instance().Load<Quenta::ObjectTemplate>(TemplateUri, Quenta::ResUsage::Temp(0));
    if (!popup)
        throw std::runtime_error(std::string("No template at '") + TemplateUri + "'");
    return popup->Instantiate()->GetComponent<ErrorPopup>();
}

void ErrorPopup::Awake() {
    Engine::Ref<ErrorPopup> self = this;
    subscription_ = Engine::Log::MessageReceived().Subscribe(
        [self](const std::string& message, const std::string& stackTrace, Engine::LogType type) {
            if (Engine::IsMainThread()) {
                if (ErrorPopup* popup = self.Get())
                    popup->OnMessage(message, stackTrace, type);
                return;
            }
            // The message and trace are captured by value because this runs after the logging call
            // has returned. The popup may be destroyed by then, so the reference is checked again
            // inside.
            General::MainThreadDispatcher::Dispatch([self, message, stackTrace, type] {
                if (ErrorPopup* popup = self.Get())
                    popup->OnMessage(message, stackTrace, type);
            });
        });
    if (GetTransform()->Parent() == nullptr)
        Engine::GameObject::DontDestroyOnLoad(GetGameObject());
}

void ErrorPopup::OnDestroy() {
    Engine::Log::MessageReceived().Unsubscribe(subscription_);
}

void ErrorPopup::OnMessage(const std::string& rawMessage, const std::string& stackTrace,
                           Engine::LogType type) {
    // What the popup shows, copies and dumps never carries sign-in codes, tokens or cookies.
    const std::string message = Util::LogRedaction::Redact(rawMessage);
    // A suppressed trace only keeps the error out of the popup's queue; it still goes into logs_
    // and so into a dump. The message plays no part: errors with the same trace and different
    // texts are silenced together.
    if ((type == Engine::LogType::Error || type == Engine::LogType::Exception) &&
        !suppressed_.contains(HashText(stackTrace))) {
        // Makes room before adding: with 999 errors waiting the oldest is dropped, so the queue
        // never grows past MaxErrors. The same is done for logs_ below.
        if (errStack_.size() > MaxErrors - 1)
            errStack_.pop_front();
        errStack_.emplace_back(message, stackTrace);
        Render();
    }
    if (logs_.size() > MaxLogs - 1)
        logs_.pop_front();
    logs_.push_back({std::chrono::system_clock::now(), message, stackTrace, type});
}

void ErrorPopup::Render() {
    if (errStack_.empty())
        return;
    if (Panel && !Panel->ActiveSelf())
        Panel->SetActive(true);
    // The number counts the error on display as well: with three waiting, the text starts with
    // "[+3]".
    if (LogMsg)
        LogMsg->SetText(fmt::format("[+{}] {}", errStack_.size(), errStack_.front().first));
}

void ErrorPopup::CopyAndClose() {
    if (!errStack_.empty()) {
        // This copies the pair; references into the deque would dangle after pop_front.
        const auto [message, stackTrace] = errStack_.front();
        errStack_.pop_front();
        Engine::Platform::SetClipboardText(message + "\n" + stackTrace);
    }
    if (errStack_.empty()) {
        if (Panel)
            Panel->SetActive(false);
    } else {
        Render();
    }
}

void ErrorPopup::DropSuppressedHead() {
    // Clears further copies of an error just silenced. With traces A, A, B waiting, Suppress
    // removes the first A, this loop the second, and B is shown next.
    while (!errStack_.empty() && suppressed_.contains(HashText(errStack_.front().second)))
        errStack_.pop_front();
}

void ErrorPopup::Suppress() {
    if (!errStack_.empty()) {
        suppressed_.insert(HashText(errStack_.front().second));
        errStack_.pop_front();
        DropSuppressedHead();
    }
    if (errStack_.empty()) {
        if (Panel)
            Panel->SetActive(false);
    } else {
        Render();
    }
}

std::string ErrorPopup::DumpText() const {
    std::string text;
    for (const LogContent& log : logs_)
        text += fmt::format("[{}] [{}] {}\n{}", Sortable(log.Time), Engine::ToString(log.LogType),
                            log.Message, log.StackTrace) +
                "\n\n";
    return text;
}

std::filesystem::path ErrorPopup::Dump() {
    const std::filesystem::path base = DataFolder().empty() ? Engine::Platform::DataPath() : DataFolder();
    const std::filesystem::path folder = base / LogsFolder;
    // An existing folder is fine here; a folder that can't be made throws before the popup
    // changes.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (NewGuid() + ".log");
    std::ofstream(file, std::ios::binary) << DumpText();
    if (LogMsg)
        LogMsg->SetText("Saved to '" + file.string() + "'");
    if (OperationGroup)
        OperationGroup->SetActive(false);
    if (TipGroup)
        TipGroup->SetActive(true);
    return file;
}

void ErrorPopup::CloseTip() {
    if (OperationGroup)
        OperationGroup->SetActive(true);
    if (TipGroup)
        TipGroup->SetActive(false);
    // Dump put the file path into LogMsg, so the waiting error's text has to be written again.
    Render();
}

} // namespace UI
