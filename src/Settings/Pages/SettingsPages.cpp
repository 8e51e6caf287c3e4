// The play, offset, audio and graphics pages: their elements bound to the live configuration.
#include "src/Settings/Pages/SettingsPages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"
#include "src/Charts/GameSettings.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/Utils/GraphicSettingUtil.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace Settings {

namespace {

using B = SettingsBoostrapper;
using Configurations::ConfigurationModelExtension;
using Configurations::VexCfg;
using Sonvare::Model::VolumePreset;

// Describes the play, offset, audio and graphics pages as lists of elements whose getters and
// setters work directly on the live configuration. A setter writes the field and schedules a
// delayed save, while a separate change handler, where there is one, carries the effect to the
// player, the screen or the preview. Elements that must be reached after they are built are kept
// in page members, and the load methods find their views through them. Optional services are
// tested before they are called.
Configurations::GameplaySettingModel& Gameplay() {
    return VexCfg::Config().GameplaySetting;
}
Configurations::AudioSettingModel& AudioSetting() {
    return VexCfg::Config().AudioSetting;
}
Configurations::VideoSettingModel& Video() {
    return VexCfg::Config().VideoSetting;
}

// A setter of one field followed by the delayed save.
template <typename T, typename Section>
std::function<void(const T&)> Store(Section& (*section)(), T Section::*field) {
    // Captures the accessor function and not the section's address, so the section is looked up
    // anew on each write, even if the configuration object has been replaced since the page was
    // built.
    return [section, field](const T& value) {
        section().*field = value;
        VexCfg::ScheduleSave();
    };
}
template <typename T, typename Section> std::function<T()> Read(Section& (*section)(), T Section::*field) {
    // Returns the field by value, looked up at the time of the call, so an element that asks again
    // sees changes made elsewhere.
    return [section, field] { return section().*field; };
}

} // namespace

// ---- play ----

float PlayPage::PreviewScale(float noteSize, float screenHeight, float screenWidth) {
    // The height to width ratio is measured against 9:16 (0.5625). On 1920x1080 a note size of
    // 0.25 gives k = 1.25 and a scale of 1.0; on a 4:3 screen the same size gives k = 1.333 and a
    // scale of about 1.07. The width must not be zero.
    const float k = (screenHeight / screenWidth) / 0.5625f * noteSize + 1.0f;
    return 0.8f * k;
}

SettingElementConfigs PlayPage::GetConfigs() {
    using Priority = Configurations::NonexistentDifficultyEntryPriorityEnum;
    // Made before the list because the note size slider's handler needs its controller. The
    // controller is captured instead of the view, as the view may not exist yet.
    auto preview = B::Other("LineScalePreview");
    auto previewController = preview.ElementController;
    // The flow speed is stored as a fraction but shown as v * 9 + 1, so 0 reads 1.0, 0.5 reads 5.5
    // and 1 reads 10.0.
    return {
        B::Title("{PlaySettings.Title}"),
        preview,
        B::Slider(
            "{PS.FS}", [] { return ConfigurationModelExtension::GetNoteFlowSpeed(Gameplay()); },
            Store(Gameplay, &Configurations::GameplaySettingModel::NoteFlowSpeed), 0.25f,
            [](float v) { return fmt::format("{:.1f}", v * 9 + 1); }, {}, 0.25f),
        B::Slider(
            "{PS.NS}", [] { return ConfigurationModelExtension::GetNoteSize(Gameplay()); },
            Store(Gameplay, &Configurations::GameplaySettingModel::NoteSize),
            Configurations::Util::GetDefaultNoteSize(), {},
            [previewController](SettingElement<float>&, const float& size) {
                auto* view = previewController->View != nullptr
                                 ? dynamic_cast<SettingElementView*>(previewController->View)
                                 : nullptr;
                // The slider can report a value while the preview has no view or its scene object
                // is already gone; the preview is then left alone, and the size itself is stored
                // by the setter.
                if (view == nullptr || !view->IsSceneObjectAlive()) {
                    return;
                }
                const float scale = PreviewScale(size, static_cast<float>(Engine::Screen::Height()),
                                                 static_cast<float>(Engine::Screen::Width()));
                Engine::Transform* t = view->GetGameObject()->GetTransform();
                // Scales at most the first three children and accepts a preview with fewer;
                // further children keep their size.
                for (int i = 0; i < std::min(3, t->ChildCount()); ++i) {
                    t->GetChild(i)->SetLocalScale({scale, scale, scale});
                }
            }),
        B::Slider(
            "{Bg.Dark}", [] { return ConfigurationModelExtension::GetBackgroundDim(Gameplay()) / 0.7f; },
            [](const float& v) {
                // The slider's full travel covers a dim of 0 to 0.7: position 0.5 is stored as
                // 0.35, and the getter divides by 0.7 to get 0.5 back. Both factors must change
                // together.
                Gameplay().BackgroundDim = v * 0.7f;
                VexCfg::ScheduleSave();
            },
            0.0f, {}),
        B::Toggle("{PlaySettings.DisplayEarlyLate}",
                  Read(Gameplay, &Configurations::GameplaySettingModel::EnableHitBiasIndicator),
                  Store(Gameplay, &Configurations::GameplaySettingModel::EnableHitBiasIndicator), false),
        B::Toggle("{PlaySettings.HighLight}",
                  Read(Gameplay, &Configurations::GameplaySettingModel::HighlightChord),
                  Store(Gameplay, &Configurations::GameplaySettingModel::HighlightChord), true),
        B::Dropdown(
            "{PS.SIB}",
            [] { return ConfigurationModelExtension::TimeSavingRetryPolicyDoubleClick(Gameplay()) ? 1 : 0; },
            [](const int& v) {
                // The configuration keeps this choice as a word, not as an index. Index 1 is
                // stored as "DoubleClick" and any other as "SingleClick", matching the getter,
                // which returns 1 for the double click.
                Gameplay().TimeSavingRetryPolicy = v == 1 ? "DoubleClick" : "SingleClick";
                VexCfg::ScheduleSave();
            },
            0, {"{PS.SIB.Default}", "{PS.SIB.Reverse}"}),
        B::Toggle("{settings.play.enable_ad_lib_effect}",
                  Read(Gameplay, &Configurations::GameplaySettingModel::EnableAdLibEffect),
                  Store(Gameplay, &Configurations::GameplaySettingModel::EnableAdLibEffect), true),
        B::Toggle("{settings.play.april_fool_event}",
                  Read(Gameplay, &Configurations::GameplaySettingModel::OverrideAprilFoolEvent),
                  Store(Gameplay, &Configurations::GameplaySettingModel::OverrideAprilFoolEvent), false),
        B::DropdownOf<Priority, Configurations::EnumNames<Priority>>(
            "{PlaySettings.NonexistentDifficultyEntryPriority.Title}",
            Read(Gameplay, &Configurations::GameplaySettingModel::NonexistentDifficultyEntryPriority),
            Store(Gameplay, &Configurations::GameplaySettingModel::NonexistentDifficultyEntryPriority),
            Priority::GreaterThanAllValid,
            {{Priority::GreaterThanAllValid,
              "{PlaySettings.NonexistentDifficultyEntryPriority.Options.GreaterThanAllValid}"},
             {Priority::LessThanAllValid,
              "{PlaySettings.NonexistentDifficultyEntryPriority.Options.LessThanAllValid}"},
             {Priority::AlwaysBottom,
              "{PlaySettings.NonexistentDifficultyEntryPriority.Options.AlwaysBottom}"},
             {Priority::AlwaysTop, "{PlaySettings.NonexistentDifficultyEntryPriority.Options.AlwaysTop}"}}),
        B::Description("{PlaySettings.NonexistentDifficultyEntryPriority.Description}", false),
        B::Title("{PlaySettings.Notification.Title}"),
        B::Description("{PlaySettings.Notification.Description}", false),
        B::Toggle(
            "{PlaySettings.EnableNotifications}",
            Read(Gameplay, &Configurations::GameplaySettingModel::EnableNotifications),
            [](const bool& on) {
                Gameplay().EnableNotifications = on;
                // The service may be unset; the choice is then still stored and saved, but nothing
                // else is told of it.
                if (SettingsServices::Instance().SetNotificationEnabled) {
                    SettingsServices::Instance().SetNotificationEnabled(on);
                }
                VexCfg::ScheduleSave();
            },
            false),
    };
}

// ---- offset ----

SettingElementConfigs OffsetPage::GetConfigs() {
    // Kept in a member so that OnLoad can get the audio from the element's view.
    Adjuster = B::Other("OffsetAdjuster");
    SettingElementConfigs configs{B::Title("{DelaySettings.Title}"),
                                  B::Description("{DelaySettings.Description}", false), Adjuster};
    // The quit button that starts the tutorial while it has not been completed.
    if (SettingsServices::Instance().IsTutorialPending && SettingsServices::Instance().IsTutorialPending()) {
        // Whether the button appears is decided when the elements are built, so completing the
        // tutorial does not remove it from a list already made.
        configs.push_back(B::Button("{settings.offset.start_tutorial}", [] {
            if (SettingsServices::Instance().StartTutorial) {
                SettingsServices::Instance().StartTutorial();
            }
        }));
    }
    return configs;
}

void OffsetPage::OnLoad() {
    auto* view = Adjuster.TryGetView<OffsetSettingView>();
    // Hands over the adjuster's own audio, or null when its view does not exist. OnUnload makes
    // the matching Recover call, so the two must stay paired.
    SettingAudioMuter::Mute(view != nullptr ? view->OffsetAudio.get() : nullptr);
    // Brings the flag used at run time in line with the saved setting.
    Charts::GameSettings::DisableHitSnd = Gameplay().DisableHitSound;
}

void OffsetPage::OnUnload() {
    SettingAudioMuter::Recover();
}

// ---- audio ----

void AudioPage::PreviewHitSound() {
    // The preset dropdown only stores its choice and has no change handler, so the chosen set is
    // copied to the chart settings here, before the sound is played; otherwise the preview would
    // use the earlier set.
    Charts::GameSettings::HitSndSet = Gameplay().HitSoundSetID;
    // The preview respects the switch that disables hit sounds, and stays silent when no service
    // is installed to play one.
    if (!Charts::GameSettings::DisableHitSnd && SettingsServices::Instance().PlayTapHitSound) {
        SettingsServices::Instance().PlayTapHitSound();
    }
}

SettingElementConfigs AudioPage::GetConfigs() {
    // Makes a change handler for one volume. It passes on only which preset changed and ignores
    // the new value, which the slider's setter writes to the configuration.
    auto apply = [](VolumePreset preset) {
        return [preset](SettingElement<float>&, const float&) {
            Sonvare::Service::PlayerManager::Instance().ApplySettingChanges(preset);
        };
    };
    // The switch that disables hit sounds writes twice: its setter stores the configuration field,
    // and its handler sets the run-time flag that PreviewHitSound tests, so the preview button
    // follows at once.
    return {
        B::Slider(
            "{AS.BGM}", [] { return ConfigurationModelExtension::GetBGMVolume(AudioSetting()); },
            Store(AudioSetting, &Configurations::AudioSettingModel::BGMVolume), 0.75f, {},
            apply(VolumePreset::BGMVolume), 0.5f),
        B::Slider(
            "{AS.BGS}", [] { return ConfigurationModelExtension::GetHitVolume(AudioSetting()); },
            Store(AudioSetting, &Configurations::AudioSettingModel::HitVolume), 0.5f, {},
            apply(VolumePreset::SndVolume), 0.5f),
        B::Slider(
            "{settings.audio.ui_sound_volume}",
            [] { return ConfigurationModelExtension::GetUIVolume(AudioSetting()); },
            Store(AudioSetting, &Configurations::AudioSettingModel::UIVolume), 0.5f, {},
            apply(VolumePreset::UIVolume), 0.5f),
        B::Dropdown("{AudioSettings.HitSndPreset}",
                    Read(Gameplay, &Configurations::GameplaySettingModel::HitSoundSetID),
                    Store(Gameplay, &Configurations::GameplaySettingModel::HitSoundSetID), 0,
                    {"{HitSndPreset.Item1}", "{HitSndPreset.Item2}", "{HitSndPreset.Item3}",
                     "{HitSndPreset.Item4}", "{HitSndPreset.Item5}"}),
        B::Button("\u25B6", [] { PreviewHitSound(); }),
        B::Toggle("{AudioSettings.DisableSE}",
                  Read(Gameplay, &Configurations::GameplaySettingModel::DisableHitSound),
                  Store(Gameplay, &Configurations::GameplaySettingModel::DisableHitSound), false,
                  [](SettingElement<bool>&, const bool& on) { Charts::GameSettings::DisableHitSnd = on; }),
    };
}

// ---- graphics ----

int GraphicsPage::FrameRateStops::PositionOf(int frameRate) const {
    // Positions 0 to n - 1 are the listed rates, n is automatic (stored as 0) and n + 1 is
    // unlimited (stored as a negative number). With rates 30, 60 and 120, a rate of 60 gives 1, 0
    // gives 3, and both -1 and an unlisted 45 give 4.
    const int n = static_cast<int>(Rates.size());
    if (frameRate == 0) {
        return n;
    }
    if (frameRate < 0) {
        return n + 1;
    }
    const auto it = std::find(Rates.begin(), Rates.end(), frameRate);
    // A rate above 1000 has no stop: it shows as unlimited.
    return it != Rates.end() ? static_cast<int>(it - Rates.begin()) : n + 1;
}

int GraphicsPage::FrameRateStops::FrameRateAt(int position) const {
    // The inverse of PositionOf: with the same three rates, position 1 gives 60, 3 gives 0, and 4
    // or more gives -1. Any negative rate therefore comes back as -1.
    const int n = static_cast<int>(Rates.size());
    if (position >= n + 1) {
        return -1;
    }
    if (position == n) {
        return 0;
    }
    // Only positions below n get here; negative ones are raised to 0 and give the first rate.
    return Rates.at(static_cast<std::size_t>(std::max(position, 0)));
}

GraphicsPage::FrameRateStops GraphicsPage::MakeFrameRateStops(int configuredFrameRate) {
    // A temporary model lets GetFPS work on the rate passed in without touching the live
    // configuration.
    Configurations::VideoSettingModel video;
    video.FrameRate = configuredFrameRate;
    const int current = ConfigurationModelExtension::GetFPS(video, 60);
    FrameRateStops stops;
    stops.Rates = GraphicSettingUtil::GetSettingsPageFrameRateList(
                      Configurations::Util::GetAcceptableFrameRate(), current)
                      .first;
    const int n = static_cast<int>(stops.Rates.size());
    // The texts are keyed by slider position and must follow the layout of PositionOf and
    // FrameRateAt: for 30, 60 and 120 the keys 0 to 2 hold the numbers, 3 the automatic and 4 the
    // unlimited text.
    for (int i = 0; i < n; ++i) {
        stops.Texts[i] = std::to_string(stops.Rates[static_cast<std::size_t>(i)]);
    }
    stops.Texts[n] = "{FPS.Auto}";
    stops.Texts[n + 1] = "{FPS.Infinity}";
    return stops;
}

std::vector<std::string> GraphicsPage::ResolutionChoices() {
    // Full screen comes first, so it has index 0, which is also the dropdown's default and its
    // fallback for an unknown value.
    std::vector<std::string> choices{"fullscreen"};
    for (const auto& r : Configurations::Util::GetMonitorResolutionList()) {
        // This is the form in which the resolution is stored, such as "1920x1080". Stored values
        // are matched as text, so a different format here would no longer find them.
        choices.push_back(fmt::format("{}x{}", r.width, r.height));
    }
    const std::string& current = Video().Resolution;
    // A configured resolution that the monitor does not list is added at the end, so the dropdown
    // can show it and does not fall back to full screen.
    if (std::find(choices.begin(), choices.end(), current) == choices.end()) {
        choices.push_back(current);
    }
    return choices;
}

void GraphicsPage::RefreshFpsWarning() {
    // There is no view until the element has been built, and then nothing to update.
    auto* view = fpsWarning.TryGetView<TextSettingView>();
    if (view == nullptr) {
        return;
    }
    const int r = Setting::DisplayRefreshRate();
    view->Text->SetText(
        Translation::Lang::Get("GraphicsSettings.UnmatchedFPSTip", "0", static_cast<std::int64_t>(r)));
    // Visible only while the target frame rate differs from the display's: a 60 Hz display with a
    // target of 60 hides it, a target of 120 shows it.
    view->SetActive(r != Engine::Application::TargetFrameRate());
}

SettingElementConfigs GraphicsPage::GetConfigs() {
    // Shared between the slider's getter and setter, which run after this method has returned and
    // must agree on what each position means. The list is fixed here and does not change while the
    // slider exists.
    auto stops = std::make_shared<FrameRateStops>(MakeFrameRateStops(Video().FrameRate));
    const auto choices = std::make_shared<std::vector<std::string>>(ResolutionChoices());
    // Starts out empty; RefreshFpsWarning supplies the text once the view exists.
    fpsWarning = B::Description("", false);
    fitScreenOption =
        B::Toggle("{GraphicsSettings.FitGamePlayScreenRatio}",
                  Read(Video, &Configurations::VideoSettingModel::FitGamePlayScreenRatio),
                  Store(Video, &Configurations::VideoSettingModel::FitGamePlayScreenRatio), false);
    std::vector<std::string> choiceTexts;
    // Has the same order and length as the choices, so one dropdown index fits both lists. Only
    // the full screen entry gets a different text; the rest show their stored form.
    for (const auto& choice : *choices) {
        choiceTexts.push_back(choice == "fullscreen" ? "{GraphicsSettings.Fullscreen}" : choice);
    }
    return {
        B::Title("{GraphicsSettings.Title}"),
        B::Description("{GraphicsSettings.Description}", false),
        B::EnumSlider(
            "{GS.FPS}", [stops] { return stops->PositionOf(Video().FrameRate); },
            [stops](const int& position) {
                Video().FrameRate = stops->FrameRateAt(position);
                VexCfg::ScheduleSave();
            },
            static_cast<int>(stops->Rates.size()), stops->Texts,
            [this](SettingElement<int>&, const int&) {
                // The new rate has to be applied first, because the warning compares the display
                // with the application's current target rate.
                Setting::ApplyFPSSettings();
                RefreshFpsWarning();
            }),
        fpsWarning,
        B::Dropdown(
            "{GraphicsSettings.Resolution}",
            [choices] {
                const auto it = std::find(choices->begin(), choices->end(), Video().Resolution);
                return it != choices->end() ? static_cast<int>(it - choices->begin()) : 0;
            },
            [choices](const int& index) {
                // The index is clamped to the list, so 9 in a list of four picks the last entry.
                // The list holds at least "fullscreen", so the upper bound is never negative.
                Video().Resolution = choices->at(
                    static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(choices->size()) - 1)));
                VexCfg::ScheduleSave();
                // Applied after the field has been written, in the setter itself; this dropdown
                // has no separate change handler.
                GraphicSettingUtil::ApplyResolution();
            },
            0, choiceTexts),
        B::Toggle("{GraphicsSettings.VSync}", Read(Video, &Configurations::VideoSettingModel::EnableVSync),
                  Store(Video, &Configurations::VideoSettingModel::EnableVSync), true,
                  [](SettingElement<bool>&, const bool&) { GraphicSettingUtil::ApplyVSync(); }),
        B::Title("{LowResolution.Title}"),
        B::Description("{LowResolution.Description}", false),
        B::Toggle("{LowResolution.On}", Read(Video, &Configurations::VideoSettingModel::EnableLowResolution),
                  Store(Video, &Configurations::VideoSettingModel::EnableLowResolution), false,
                  [](SettingElement<bool>&, const bool&) { GraphicSettingUtil::ApplyLowResolution(); }),
        B::Toggle(
            "{GraphicsSettings.RenderOutsideSafeArea}", [] { return !Video().RenderWithinSafeArea; },
            [](const bool& on) {
                // The label says outside while the field says within, so getter and setter both
                // negate. The default of true thus means that the field is false.
                Video().RenderWithinSafeArea = !on;
                VexCfg::ScheduleSave();
            },
            true),
        fitScreenOption,
    };
}

void GraphicsPage::OnLoad() {
    // Must run before the block below, which reads the visibility that this call sets.
    RefreshFpsWarning();
    if (fpsWarning.ElementController && fpsWarning.ElementController->View != nullptr) {
        auto* view = fpsWarning.TryGetView<TextSettingView>();
        // Records the visibility just chosen as the element's default; read earlier, it would hold
        // the state from before the comparison of the rates.
        fpsWarning.ElementController->DefaultVisibility = view->GetGameObject()->ActiveSelf();
    }
    // A 2340x1080 screen shows the option, since 2340 exceeds 2160; 1920x1080 hides it, and so
    // does a screen of exactly 2:1. Multiplying the height avoids a division by it.
    if (auto* view = fitScreenOption.TryGetView<ToggleSettingView>()) {
        // Shown only for a screen wider than 2:1.
        view->SetActive(static_cast<float>(Engine::Screen::Width()) >
                        2.0f * static_cast<float>(Engine::Screen::Height()));
    }
}

void RegisterBuiltInPages() {
    // A device change refreshes an open calibration element (on the main thread).
    Audio::DeviceSettings::AudioDeviceChange::GetHooks().RefreshOffsetElement = [] {
        // The hook stays installed after the offset page has closed, so a device change may arrive
        // when no calibration element exists.
        if (OffsetSettingView::Instance != nullptr) {
            OffsetSettingView::Instance->RefreshAppearance();
        }
    };
    // Each factory makes a new page when called, so no page is built during registration.
    B::RegisterPage("Play", [] { return std::make_shared<PlayPage>(); });
    B::RegisterPage("Offset", [] { return std::make_shared<OffsetPage>(); });
    B::RegisterPage("Audio", [] { return std::make_shared<AudioPage>(); });
    B::RegisterPage("Graphics", [] { return std::make_shared<GraphicsPage>(); });
}

SettingsServices& SettingsServices::Instance() {
    // Created on the first call and shared by all callers from then on, so a service set through
    // this object is seen by every page that asks for it.
    static SettingsServices services;
    return services;
}

} // namespace Settings
