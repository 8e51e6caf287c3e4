// The modifier panel's test bench: a headless (or drawn) engine, English texts, the built-in
// content, a sound service on the Null device that records what it is asked to load, and a panel
// built under a canvas with the song list's hooks recorded.
#pragma once

#include "src/Audio/SndPlayer.h"
#include "src/Modifiers/Panel/ModifierIcon.h"
#include "src/Modifiers/Panel/ModifierView.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/UIFactory.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace PanelTesting {

using Modifiers::Modifier;
using Modifiers::ModifierManager;
using Modifiers::Panel::ModifierIcon;
using Modifiers::Panel::ModifierView;

// A provider with fixed rules; it records the charts it was asked about.
class RuleProvider final : public Modifiers::Panel::IAnomaliesProvider {
public:
    RuleProvider(std::vector<Modifier> allowed, std::vector<Modifier> disallowed, bool always, bool enabled)
        : allowed_(std::move(allowed)), disallowed_(std::move(disallowed)), always_(always),
          enabled_(enabled) {}
    bool AlwaysApplyModifierRule() const override { return always_; }
    const std::vector<Modifier>& AllowedModifiers() const override { return allowed_; }
    const std::vector<Modifier>& DisallowedModifiers() const override { return disallowed_; }
    bool IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) override {
        asked.push_back(level.BeatmapID);
        return enabled_;
    }
    std::vector<std::string> asked;

private:
    std::vector<Modifier> allowed_, disallowed_;
    bool always_, enabled_;
};

// Engine, texts, sounds and the hooks; Build() makes the panel.
class PanelBench {
public:
    // Starts a headless engine of its own, or (withEngine false) uses the one already running, as
    // a drawn run's fixture starts it; Stop() shuts down only an engine it started.
    void Start(bool withEngine = true) {
        Engine::Log::SetStderrEnabled(false);
        ownsEngine_ = withEngine;
        if (withEngine) {
            Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
            Engine::Clock::SetVirtual(0);
            Engine::TaskScheduler::Install();
        }
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        Translation::LanguageManager::Instance().ResetForTesting();
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        ModifierManager::ClearModifiers();
        auto& device = players_.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
        snd_ = std::make_unique<Audio::SndPlayer>(players_, [this](const std::string& uri) {
            loaded.push_back(uri);
            const auto path = std::filesystem::path(ORVANE_TEST_CONTENT_DIR) /
                              (uri.substr(std::string("resources:///").size()) + ".bytes");
            if (!std::filesystem::exists(path))
                return std::optional<std::vector<std::uint8_t>>();
            const std::string bytes = TestSupport::ReadFile(path);
            return std::optional(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        });
        Audio::SndPlayer::SetInstance(snd_.get());
        auto& link = ModifierView::SongList();
        link.CurrentChart = [this]() -> const ModifierView::SongListLinkChart* {
            return hasChart ? &chart : nullptr;
        };
        link.RefreshSongList = [this] { ++refreshes; };
        link.SetCanvasesActive = [this](bool on) { canvases.push_back(on); };
        link.ShowSongList = [this] { ++songListShown; };
        link.FadeInLowpass = [this] { lowpass.push_back(true); };
        link.FadeOutLowpass = [this] { lowpass.push_back(false); };
        chart.BeatmapID = "chart-1";
        chart.Difficulty = "Cloudburst";
        started_ = true;
    }
    void Stop() {
        if (!started_)
            return;
        ModifierView::SongList() = {};
        Modifiers::Panel::AnomaliesDeterminer::SetFactory({});
        if (ownsEngine_) {
            Engine::Application::Shutdown();
            Engine::Templates::Clear();
        }
        Audio::SndPlayer::SetInstance(nullptr);
        snd_.reset();
        ModifierManager::ClearModifiers();
        Translation::LanguageManager::Instance().ResetForTesting();
        Engine::Log::SetStderrEnabled(true);
        started_ = false;
    }

    ModifierView* Build() {
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SongSelect");
        view = ModifierView::Create(canvas->GetTransform());
        return view;
    }
    // Shows the panel and runs its opening to the end.
    void Open() {
        view->Show();
        Seconds(1.2f);
    }
    static void Seconds(float s) { Engine::Application::RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    ModifierIcon* Icon(Modifier modifier) const {
        for (ModifierIcon* icon : ModifierIcon::AllModifierViews())
            if (icon->Modifier == modifier)
                return icon;
        return nullptr;
    }
    // The sounds loaded so far whose resource names start with prefix.
    int Loaded(const std::string& prefix) const {
        int n = 0;
        for (const auto& uri : loaded)
            n += uri.rfind("resources:///Snd/" + prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    ModifierView* view = nullptr;
    ModifierView::SongListLinkChart chart;
    bool hasChart = true;
    int refreshes = 0;
    int songListShown = 0;
    std::vector<bool> canvases;
    std::vector<bool> lowpass;
    std::vector<std::string> loaded;

private:
    Sonvare::Service::PlayerManager players_;
    std::unique_ptr<Audio::SndPlayer> snd_;
    bool started_ = false;
    bool ownsEngine_ = true;
};

} // namespace PanelTesting
