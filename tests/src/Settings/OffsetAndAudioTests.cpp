// Offset calibration and live volumes on libSonvare's manual Null device: taps at a known lag give
// that lag, it is stored for the device and feeds the next play's delay; a volume change is heard
// in the next mixed block and survives a restart through config.toml.
#include "SettingsTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Charts/GameSettings.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Settings/Pages/SettingsPages.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

#include <cmath>
#include <numeric>

namespace {

using namespace Settings;
using Audio::DeviceSettings::AudioConfigurationExtension;
using Configurations::VexCfg;
using SettingsTest::NullAudio;
using SettingsTest::SettingsFixture;

TEST(OffsetTaps, PlaceAndMark) {
    const struct {
        float time;
        float offsetMs;
        // Seconds into the loop with the offset taken off; negative for a tap shortly before the
        // loop's first click.
        float a;
        // Signed distance to the nearest click in seconds, positive when late. At 0.25, halfway
        // between two clicks, the earlier click wins, so the reading is 250 and not -250.
        float e;
        float x;
        const char* text;
    } cases[] = {
        {1.6f, 100, 1.5f, 0, 900, "\u2764\uFE0F\n0\nms"},
        {0.25f, 0, 0.25f, 0.25f, -600, "\U0001F631\n250\nms"},
        {1.8f, 0, -0.2f, -0.2f, -1140, "\U0001F631\n-200\nms"},
        {0.51f, 0, 0.51f, 0.01f, -288, "\u2764\uFE0F\n10\nms"},
        {0.53f, 0, 0.53f, 0.03f, -264, "\U0001F914\n30\nms"},
        {1.0499f, 0, 1.0499f, 0.0499f, 359.88f, "\U0001F62D\n50\nms"},
        {0.05f, 0, 0.05f, 0.05f, -840, "\U0001F631\n50\nms"},
        {0.1f, -150, 0.25f, 0.25f, -600, "\U0001F631\n250\nms"},
    };
    for (const auto& c : cases) {
        const auto tap = OffsetCalibration::Locate(c.time, c.offsetMs, 2.0f);
        EXPECT_NEAR(tap.a, c.a, 1e-5) << c.time;
        EXPECT_NEAR(tap.e, c.e, 1e-5) << c.time;
        // The tolerance is wider here because the position scales a by 1200, and the float error
        // of a with it.
        EXPECT_NEAR(tap.MarkerX(), c.x, 1e-2) << c.time;
        EXPECT_EQ(tap.Text(), c.text) << c.time;
        // The marker shows the reading under a picture of the same mark.
        EXPECT_EQ(tap.Mark() + "\n" + tap.Reading(), c.text) << c.time;
    }
    using K = OffsetCalibration::MarkKind;
    // The mark follows the unrounded distance: 49.9 ms and 50 ms both read 50 in the table above,
    // yet the first is Crying and the second Screaming. Comparing the readings alone would not
    // notice a moved limit.
    const std::pair<float, K> kinds[] = {{0.51f, K::Heart}, {0.53f, K::Thinking}, {1.0499f, K::Crying}, {0.05f, K::Screaming}};
    for (const auto& [time, kind] : kinds) EXPECT_EQ(OffsetCalibration::Locate(time, 0, 2.0f).Kind(), kind) << time;
}

// Opens the real offset page on the manual Null device. Time on the click track moves just as far
// as a test renders, so a tap's position is exact to one rendered block.
class OffsetTest : public SettingsFixture {
protected:
    // The page to select has to be set before Build, which opens it. The result is the view's
    // static Instance, so callers check it for null before use.
    OffsetSettingView* OpenOffsetPage() {
        SettingsBoostrapper::PreSelectPage = "Offset";
        SettingsView::Build(false);
        return OffsetSettingView::Instance;
    }
    // Renders the Null device in 1 ms blocks until the player's time reaches t.
    static void RenderUntil(Sonvare::Audio::JuceAudioSourcePlayer& player, float t) {
        // The player's time wraps at the loop's end, so t must lie ahead in the current pass; a t
        // already reached renders nothing. The guard ends the loop after 100 s of sound if the
        // player stands still, and the test then fails on its values instead of hanging.
        for (int guard = 0; guard < 100000 && player.Time() < t; ++guard) {
            NullAudio().DeviceMgr().RenderNullOutput(48);
        }
    }
    // Looks the entry up as the settings do, by device type and display name. Without an entry it
    // returns NaN, which compares equal to nothing, so EXPECT_NEAR and EXPECT_DOUBLE_EQ fail on a
    // missing entry instead of passing on a default of 0.
    static double StoredNullOffset() {
        const auto info = NullAudio().DeviceMgr().GetCurrentAudioDeviceInfo();
        auto* entry = AudioConfigurationExtension::GetDeviceConfiguration(
            VexCfg::Config().AudioSetting, info->TypeName,
            Audio::DeviceSettings::AudioIODeviceInfoExtension::GetDisplayName(*info));
        return entry != nullptr ? entry->Offset : std::nan("");
    }
};

TEST_F(OffsetTest, TapsAtAConstantLagGiveThatLagStoredForTheDevice) {
    OffsetSettingView* view = OpenOffsetPage();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->OffsetAudio);
    EXPECT_TRUE(view->OffsetAudio->IsPlaying());
    // The click track is heard: its first click is in the first mixed block.
    const auto first = NullAudio().DeviceMgr().RenderNullOutput(480);
    // Samples swing to both sides of zero, so the peak is searched by absolute value.
    EXPECT_GT(std::abs(*std::max_element(first.begin(), first.end(),
                                         [](float a, float b) { return std::abs(a) < std::abs(b); })),
              0.1f);

    // The six jitter values add up to 0 and are used twice, so the mean of the twelve taps stays
    // at 42 ms while their standard deviation is about 2 ms, inside the limits checked below.
    constexpr float lag = 0.042f;
    int taps = 0;
    // Twelve taps over two loops, a little early and late around the lag (±3 ms).
    const float jitter[] = {0.003f, -0.003f, 0.0f, 0.002f, -0.002f, 0.0f};
    for (int loop = 0; loop < 3 && taps < 12; ++loop) {
        for (int click = 0; click < 4 && taps < 12; ++click) {
            // The third click with the third jitter value, for example, is tapped at 2 * 0.5 +
            // 0.042 + 0 = 1.042 s.
            const float at = static_cast<float>(click) * 0.5f + lag + jitter[taps % 6];
            // A time already passed is skipped: RenderUntil would return at once and the tap would
            // be measured at the wrong lag.
            if (at > view->OffsetAudio->Time()) {
                RenderUntil(*view->OffsetAudio, at);
                view->OnTap();
                ++taps;
            }
        }
        // Into the next loop.
        RenderUntil(*view->OffsetAudio, 1.99f);
        // RenderUntil waits for a later time and cannot cross the wrap. Rendering on from 1.99 s
        // until the time drops below 1.0 shows that the next pass has begun.
        while (view->OffsetAudio->Time() > 1.0f) {
            NullAudio().DeviceMgr().RenderNullOutput(48);
        }
    }
    ASSERT_EQ(view->measured.Count(), 12u);
    // Rendering stops on the first 1 ms block at or after the wanted time, so a tap may come up to
    // 1 ms late; the tolerance allows for that.
    EXPECT_NEAR(view->measured.MeanMilliseconds(), lag * 1000, 1.0);
    EXPECT_GT(view->measured.SpreadMilliseconds(), 0.5);
    EXPECT_LT(view->measured.SpreadMilliseconds(), 4.0);
    EXPECT_NE(view->MeasuredText->Text().find("ms"), std::string::npos);

    // Applying has to reach three places: the view's own offset, the device's entry in the live
    // configuration and the written file.
    view->ApplyMeasured();
    EXPECT_NEAR(view->offset, lag * 1000, 1.0);
    EXPECT_NEAR(StoredNullOffset(), lag * 1000, 1.0);
    EXPECT_NEAR(Written().AudioSetting.DeviceSettings.at(0).Offset, lag * 1000, 1.0);
    // The next play's delay.
    EXPECT_NEAR(Audio::DeviceSettings::CurrentPlayDelay(0.0), lag, 0.001);
    // The argument is taken off the stored offset: 0.042 - 0.25 = -0.208 s, so a delay may be
    // negative.
    EXPECT_NEAR(Audio::DeviceSettings::CurrentPlayDelay(0.25), lag - 0.25, 0.001);
    // With the stored offset a tap at the lag now lands on the click.
    RenderUntil(*view->OffsetAudio, 0.5f + lag);
    // The tap at 0.542 s less 42 ms falls on the click at 0.5 s. The last pass above ended just
    // after the wrap, so 0.542 s is still ahead. The tolerance covers one block of overshoot and
    // the small error of the measured mean.
    EXPECT_NEAR(OffsetCalibration::Locate(view->OffsetAudio->Time(), view->offset, 2.0f).e, 0.0f, 0.0015f);
}

TEST_F(OffsetTest, TheBeatRunsWithTheClickTrackAndEveryTapKeepsItsMarkerWhileItFades) {
    OffsetSettingView* view = OpenOffsetPage();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Beat, nullptr);
    ASSERT_EQ(view->Clicks.size(), 4u);
    const auto beatX = [view] { return view->Beat->AnchoredPosition().x; };
    // The beat follows the track (the offset applied); the click it reaches swells.
    view->offset = 100;
    // The times rise because the track can be rendered forwards only. With 100 ms taken off, they
    // put the beat at about 0.2, 0.5 and 1.0 s, which is x = -660, -300 and 300.
    for (const float t : {0.3f, 0.6f, 1.1f}) {
        RenderUntil(*view->OffsetAudio, t);
        // No frame loop runs here: the test sets the frame's length by hand and then calls Update
        // itself.
        Engine::Time::BeginFrame(0.016f);
        view->Update();
        const float a = OffsetCalibration::Locate(view->OffsetAudio->Time(), 100, 2.0f).a;
        EXPECT_NEAR(view->BeatPosition(), a, 1e-4) << t;
        EXPECT_NEAR(beatX(), a * 1200 - 900, 0.1) << t;
        // Exact float comparison works because t is a copy of the same literal in the list above.
        if (t == 0.6f) {
            // With 100 ms the beat is on the second click: it is the tallest.
            const float h1 = view->Clicks[1]->GetRectTransform()->SizeDelta().y;
            EXPECT_GT(h1, view->Clicks[0]->GetRectTransform()->SizeDelta().y);
            EXPECT_GT(h1, view->Clicks[2]->GetRectTransform()->SizeDelta().y);
        }
    }

    // Two taps 0.2 s apart: both markers show, each with its reading and its mark's picture.
    const auto markers = [view] {
        // Collects the visible markers in the lane's child order. The Indicator shares their lane
        // and is left out, and so are markers already marked for destruction, which can still be
        // children of the lane until they are removed.
        std::vector<Engine::GameObject*> out;
        Engine::Transform* lane = view->Indicator->GetTransform()->Parent();
        for (int i = 0; i < lane->ChildCount(); ++i) {
            Engine::GameObject* child = lane->GetChild(i)->GetGameObject();
            if (child != view->Indicator && child->Name() == "Marker" && child->ActiveSelf() &&
                !child->IsDestroyPending())
                out.push_back(child);
        }
        return out;
    };
    view->OnTap();
    // The track and the frame time move separately. Rendering 0.2 s places the second tap, while
    // the 0.2 s frame ages the first marker.
    RenderUntil(*view->OffsetAudio, view->OffsetAudio->Time() + 0.2f);
    Engine::Time::BeginFrame(0.2f);
    view->Update();
    view->OnTap();
    auto shown = markers();
    ASSERT_EQ(shown.size(), 2u);
    for (Engine::GameObject* marker : shown) {
        auto* reading = marker->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Label>();
        auto* mark = marker->GetTransform()->GetChild(1)->GetGameObject()->GetComponent<Engine::Image>();
        ASSERT_NE(reading, nullptr);
        ASSERT_NE(mark, nullptr);
        EXPECT_NE(reading->Text().find("\nms"), std::string::npos);
        // 0xF0 starts the four-byte UTF-8 form of the face emoji. The second tap, at about 1.3 s,
        // is 200 ms late and has such a face as its mark, so its label would show the byte if it
        // used Text() instead of Reading().
        EXPECT_EQ(reading->Text().find("\xF0"), std::string::npos) << "no emoji the fonts cannot draw";
        EXPECT_NE(mark->GetSprite(), nullptr);
    }
    // The older one fades (its picture and text together) and goes after 0.5 s.
    Engine::Time::BeginFrame(0.2f);
    view->Update();
    // The markers keep child order, and the first is taken as the older tap. It is now 0.4 s old
    // and the other 0.2 s.
    auto* older = shown[0]->GetTransform()->GetChild(1)->GetGameObject()->GetComponent<Engine::Image>();
    EXPECT_LT(older->Color().a, 0.25f);
    EXPECT_NEAR(shown[0]->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Label>()->Color().a,
                older->Color().a, 1e-4);
    // This frame brings the older marker to 0.6 s, past its 0.5 s life, and the newer one to 0.4
    // s, so one remains.
    Engine::Time::BeginFrame(0.2f);
    view->Update();
    EXPECT_EQ(markers().size(), 1u);
    Engine::Time::Reset();
}

TEST_F(OffsetTest, ADeviceChangeReachesTheOpenPageThroughTheChangeListener) {
    OffsetSettingView* view = OpenOffsetPage();
    std::vector<std::function<void()>> mainThread;
    auto& hooks = Audio::DeviceSettings::AudioDeviceChange::GetHooks();
    // Work meant for the main thread is collected instead of run, which lets the test look at the
    // page between the device callback and the update.
    hooks.Dispatch = [&](std::function<void()> work) { mainThread.push_back(std::move(work)); };
    hooks.ShowUnknownDeviceBox = [] {};
    const auto subscription = Audio::DeviceSettings::AudioDeviceChange::Register(NullAudio());
    // The stored offset changes behind the page's back; the change listener fires (as libSonvare does).
    AudioConfigurationExtension::SetCurrentDeviceOffset(VexCfg::Config().AudioSetting, 35);
    NullAudio().FireOnChangeListenerCallback();
    ASSERT_EQ(mainThread.size(), 1u);
    // The callback alone must not touch the view: the offset stays 0 until the queued work runs.
    EXPECT_FLOAT_EQ(view->offset, 0);
    mainThread[0]();
    EXPECT_FLOAT_EQ(view->offset, 35);
    EXPECT_EQ(view->OffsetInput->Text(), "35");
    EXPECT_EQ(view->DeviceName->Text(), "Null Output (Manual Clock)");
    // Dispatch refers to the local mainThread, so the listener that fills it is removed before
    // that vector goes out of scope.
    NullAudio().RemoveOnChangeListenerCallback(subscription);
}

// The rows run in order on one page, and a row without a number shows what the row before it left:
// an empty input after 1000 shows 800, the clamped value in force.
TEST_F(OffsetTest, TypedAndSteppedOffsets) {
    OffsetSettingView* view = OpenOffsetPage();
    const struct {
        const char* typed;
        float offset;
        const char* shown;
        double stored; // NaN: unchanged from the previous row
    } cases[] = {
        // Out of range: the nearest end is stored and shown; no number: nothing is stored and
        // the input shows the offset in force.
        {"12.5", 12.5f, "12.5", 12.5}, {"1000", 800, "800", 800},    {"", 800, "800", 800},
        {"-", 800, "800", 800},        {"-800", -800, "-800", -800}, {"-5000", -800, "-800", -800},
    };
    for (const auto& c : cases) {
        // Setting the text silently leaves UpdateOffsetValue as the one step that reads it.
        view->OffsetInput->SetTextWithoutNotify(c.typed);
        view->UpdateOffsetValue();
        EXPECT_FLOAT_EQ(view->offset, c.offset) << c.typed;
        EXPECT_EQ(view->OffsetInput->Text(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(StoredNullOffset(), c.stored) << c.typed;
    }
    // The offset is at the lower end, so stepping down must leave it there.
    view->Minus();
    EXPECT_EQ(view->OffsetInput->Text(), "-800");
    // 798 is 2 below the upper end, so Plus has to land on 800 exactly, show it and store it.
    view->OffsetInput->SetTextWithoutNotify("798");
    view->UpdateOffsetValue();
    view->Plus();
    EXPECT_EQ(view->OffsetInput->Text(), "800");
    EXPECT_DOUBLE_EQ(StoredNullOffset(), 800);
}

// A looping WAV of a constant 0.5, so the mixed output shows the gain.
std::vector<std::uint8_t> ConstantWav() {
    // Borrows the click track for its valid header and overwrites the samples behind the 44 header
    // bytes. They are 16-bit little-endian, so the bytes 00 40 make 0x4000 = 16384. The bound i +
    // 1 keeps the write inside the buffer if the byte count is odd.
    auto wav = OffsetSettingView::ClickTrack();
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
        wav[i] = 0x00;
        wav[i + 1] = 0x40; // 16384 / 32768
    }
    return wav;
}

// Peak of the block by absolute value, 0 for an empty block. For the constant 0.5 track this is
// 0.5 times the gain.
float Level(const std::vector<float>& out) {
    return std::accumulate(out.begin(), out.end(), 0.0f,
                           [](float m, float v) { return std::max(m, std::abs(v)); });
}

TEST_F(OffsetTest, AVolumeChangeIsHeardAtOnceAndSurvivesARestart) {
    auto& manager = NullAudio();
    // The provider reads the configuration each time it is called, so it also sees the one loaded
    // again at the end of this test.
    manager.SetPresetProvider(Sonvare::Model::VolumePreset::BGMVolume, [] {
        return Configurations::ConfigurationModelExtension::GetBGMVolume(VexCfg::Config().AudioSetting);
    });
    auto song = manager.CreateJuceAudioSourcePlayer(Sonvare::Model::VolumePreset::BGMVolume, 1.0f);
    const auto wav = ConstantWav();
    song->LoadFile(std::span<const std::uint8_t>(wav.data(), wav.size()));
    song->SetLoop(true);
    song->Play(false);
    manager.ApplySettingChanges(Sonvare::Model::VolumePreset::BGMVolume);
    manager.DeviceMgr().RenderNullOutput(480);
    const float before = Level(manager.DeviceMgr().RenderNullOutput(480));
    // 0.75 is the default music volume and the player's own volume is 1, so the peak is 0.375.
    EXPECT_NEAR(before, 0.5f * 0.75f, 0.01f);

    SettingsBoostrapper::PreSelectPage = "Audio";
    SettingsView::Build(false);
    auto* b = SettingsBoostrapper::Instance;
    auto* music = dynamic_cast<SliderSettingView*>(b->Views()[0]);
    // Moving the slider is the whole change: the test doesn't call ApplySettingChanges, so the
    // page itself must pass the volume on. 0.5 * 1.2 gives a peak of 0.6.
    music->Slider->SetValue(1.2f);
    const float after = Level(manager.DeviceMgr().RenderNullOutput(480));
    EXPECT_NEAR(after, 0.5f * 1.2f, 0.01f) << "the next mixed block is louder";
    EXPECT_TRUE(music->OverflowDescription->GetGameObject()->ActiveSelf());

    // The offset page mutes the song and leaving it restores it.
    b->RenderPage(*b->FindPage("Offset"));
    Frames(40); // the page fade
    EXPECT_EQ(b->lastPage->ID, "Offset");
    EXPECT_TRUE(song->Mute());
    b->RenderPage(*b->FindPage("Audio"));
    Frames(40);
    EXPECT_FALSE(song->Mute());

    // A restart reads the written file.
    EXPECT_FLOAT_EQ(Written().AudioSetting.BGMVolume, 1.2f);
    // Drops the configuration in memory and reads the file at path_ again, so the 1.2 found next
    // comes from disk.
    VexCfg::ResetForTesting(path_);
    EXPECT_FLOAT_EQ(VexCfg::Config().AudioSetting.BGMVolume, 1.2f);
    manager.ApplySettingChanges(Sonvare::Model::VolumePreset::BGMVolume);
    EXPECT_NEAR(Level(manager.DeviceMgr().RenderNullOutput(480)), 0.6f, 0.01f);
    // wav is declared after song and would be destroyed first, so the player is disposed of while
    // its bytes still exist.
    song->Dispose();
}

TEST_F(OffsetTest, HitSoundPreviewFollowsTheSetAndTheMute) {
    std::vector<int> played;
    // Records the set in force at the moment of the preview, so the single 4 expected below shows
    // that the dropdown's choice had arrived before the click and that the muted click played
    // nothing.
    SettingsServices::Instance().PlayTapHitSound = [&] { played.push_back(Charts::GameSettings::HitSndSet); };
    SettingsBoostrapper::PreSelectPage = "Audio";
    SettingsView::Build(false);
    auto* b = SettingsBoostrapper::Instance;
    dynamic_cast<DropdownSettingView*>(b->Views()[3])->Dropdown->SetValue(4);
    EXPECT_EQ(VexCfg::Config().GameplaySetting.HitSoundSetID, 4);
    dynamic_cast<ButtonSettingView*>(b->Views()[4])->Click();
    dynamic_cast<ToggleSettingView*>(b->Views()[5])->Toggle->SetIsOn(true);
    EXPECT_TRUE(Charts::GameSettings::DisableHitSnd);
    dynamic_cast<ButtonSettingView*>(b->Views()[4])->Click();
    EXPECT_EQ(played, (std::vector<int>{4}));
    // Reset restores the defaults of the three volumes.
    for (int i = 0; i < 3; ++i) {
        dynamic_cast<SliderSettingView*>(b->Views()[static_cast<std::size_t>(i)])->Reset();
    }
    const auto& audio = VexCfg::Config().AudioSetting;
    EXPECT_FLOAT_EQ(audio.BGMVolume, 0.75f);
    EXPECT_FLOAT_EQ(audio.HitVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio.UIVolume, 0.5f);
}

} // namespace

namespace {

using namespace Settings;
using SettingsScene = SettingsTest::SettingsFixture;

TEST_F(SettingsScene, OpensOnTheOffsetPageAndItsButtonStartsTheTutorial) {
    int tutorials = 0, leaves = 0;
    SettingsServices::Instance().IsTutorialPending = [] { return true; };
    SettingsServices::Instance().StartTutorial = [&] { ++tutorials; };
    SettingsServices::Instance().LeaveScene = [&] { ++leaves; };
    // The scene has to be registered before LoadScene can find it by name.
    SettingsView::RegisterScene();
    SettingsBoostrapper::PreSelectPage = "Offset";
    Engine::SceneManager::LoadScene("Settings");
    auto* b = SettingsBoostrapper::Instance;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lastPage->ID, "Offset");
    // The preselection is used up by opening, so the next opening starts on the first page again.
    EXPECT_TRUE(SettingsBoostrapper::PreSelectPage.empty());
    ASSERT_EQ(b->Views().size(), 4u);
    dynamic_cast<ButtonSettingView*>(b->Views()[3])->Click();
    EXPECT_EQ(tutorials, 1);
}

// The stand-alone screen's close button leads a player who has not completed the tutorial into it
// (a new player's Close on the offset page), any other back; closing twice closes once.
TEST_F(SettingsScene, CloseStartsAPendingTutorialElseLeaves) {
    for (const bool pending : {true, false}) {
        // The service functions refer to these counters, which live for one pass, so each pass
        // sets its functions anew before it loads the scene.
        int tutorials = 0, leaves = 0;
        SettingsServices::Instance().IsTutorialPending = [pending] { return pending; };
        SettingsServices::Instance().StartTutorial = [&] { ++tutorials; };
        SettingsServices::Instance().LeaveScene = [&] { ++leaves; };
        SettingsView::RegisterScene();
        SettingsBoostrapper::PreSelectPage = "Offset";
        Engine::SceneManager::LoadScene("Settings");
        auto* b = SettingsBoostrapper::Instance;
        ASSERT_NE(b, nullptr);
        ASSERT_NE(SettingsView::Instance->QuitButton, nullptr);
        SettingsView::Instance->QuitButton->Click();
        // The second click must change no counter: a pending tutorial gives 1 start and 0 leaves,
        // otherwise 0 and 1.
        SettingsView::Instance->QuitButton->Click();
        EXPECT_EQ(tutorials, pending ? 1 : 0) << pending;
        EXPECT_EQ(leaves, pending ? 0 : 1) << pending;
        EXPECT_EQ(b->lastPage, nullptr) << "the page was unloaded";
    }
}

} // namespace
