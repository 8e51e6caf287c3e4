// Offset calibration: the click track, tap markers, typed and measured offsets, muting the others.
#include "src/Settings/Views/OffsetSettingView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Settings/SettingsServices.h"
#include "src/Settings/Views/ElementTemplates.h"
#include "src/Settings/Views/OffsetMarkArt.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Settings {

namespace {

using Audio::DeviceSettings::AudioConfigurationExtension;
using Configurations::VexCfg;
using Sonvare::Service::PlayerManager;

// Writes the shortest decimal that reads back to the same float, so a text put into the field and
// parsed again by UpdateOffsetValue gives the offset it came from.
std::string FormatOffset(float value) {
    return fmt::format("{}", value);
}

// Low byte first, as WAV requires: 0x1234 is written as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes out before the high half, which keeps all four bytes little-endian: 0x00017700
// (96000) becomes 00 77 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

// A marker like the inactive Indicator: a white bar, its reading (first child) and the picture of
// its mark above the bar (second child); the reading sits under the bar.
static Engine::GameObject* MakeMarker(Engine::Transform* parent) {
    Engine::GameObject* marker = Engine::GameObject::CreateUI("Marker", parent);
    marker->GetRectTransform()->SetSizeDelta({10, 160});
    marker->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
    Engine::Label* reading = Engine::UIFactory::CreateLabel(marker->GetTransform(), "", 40);
    reading->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, -138});
    reading->GetGameObject()->GetRectTransform()->SetSizeDelta({300, 110});
    reading->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Engine::GameObject* mark = Engine::GameObject::CreateUI("Mark", marker->GetTransform());
    mark->GetRectTransform()->SetAnchoredPosition({0, 140});
    mark->GetRectTransform()->SetSizeDelta({96, 96});
    mark->AddComponent<Engine::Image>()->SetRaycastTarget(false);
    // Handed back hidden, so the caller can place and fill it before it is seen.
    // BuildOffsetAdjuster keeps one as Indicator, and TapAtTrackTime uses that one for its parent
    // alone.
    marker->SetActive(false);
    return marker;
}

namespace {

// Every picture and text of a marker at this opacity.
void FadeMarker(Engine::GameObject* marker, float alpha) {
    if (auto* image = marker->GetComponent<Engine::Image>()) {
        image->SetColor({1, 1, 1, alpha});
    }
    Engine::Transform* t = marker->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        Engine::GameObject* child = t->GetChild(i)->GetGameObject();
        if (auto* label = child->GetComponent<Engine::Label>()) {
            Engine::Color c = label->Color();
            c.a = alpha;
            label->SetColor(c);
        }
        if (auto* image = child->GetComponent<Engine::Image>()) {
            image->SetColor({1, 1, 1, alpha});
        }
    }
}

} // namespace

// ---- muting ----

void SettingAudioMuter::Mute(const Sonvare::Audio::IJuceAudioPlayer* except) {
    // The list is rebuilt from the flags as they stand now, so pair each call with Recover before
    // the next one: a second Mute in a row would record the muted state as the one to restore.
    saved_.clear();
    auto& manager = PlayerManager::Instance();
    for (auto* player : manager.GetAllHandlers()) {
        if (player == except || dynamic_cast<Sonvare::Audio::JuceSoundPlayer*>(player) != nullptr) {
            continue;
        }
        // The old flag is read before SetMute changes it. The registration is stored beside the
        // pointer because an address alone cannot tell this player from a later one.
        saved_.emplace_back(player, manager.RegistrationOf(player), player->Mute());
        player->SetMute(true);
    }
}

void SettingAudioMuter::Recover() {
    // Zero is ruled out first, so that two zero readings do not count as the same player. The
    // pointer is used only after its registration has matched.
    auto& manager = PlayerManager::Instance();
    for (const auto& [player, registration, mute] : saved_) {
        // A player gone in between (or a new one at its address) is left alone.
        if (registration != 0 && manager.RegistrationOf(player) == registration) {
            player->SetMute(mute);
        }
    }
}

// ---- the view ----

std::vector<std::uint8_t> OffsetSettingView::ClickTrack() {
    // At 48000 frames a second the 2 s track has 96000 frames. The clicks start at frames 0,
    // 24000, 48000 and 72000 and last 1200 frames (25 ms) each, so the last write is at 73199. A
    // shorter TrackLength must still hold that last click, as the writes below have no bounds
    // check.
    constexpr std::uint32_t rate = 48000;
    const auto frames = static_cast<std::uint32_t>(TrackLength * rate);
    std::vector<std::int16_t> samples(frames, 0);
    for (int click = 0; click < 4; ++click) {
        const auto start = static_cast<std::uint32_t>(click * rate / 2);
        // The first click is pitched higher than the other three, so the start of the loop can be
        // told by ear.
        const double pitch = click == 0 ? 1760.0 : 1320.0;
        for (std::uint32_t i = 0; i < rate / 40; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The decay reaches exp(-4), about 0.018, at the end of the 25 ms, so the click fades
            // out instead of breaking off. The peak of 26000 stays inside the 16-bit range, so the
            // cast cannot overflow.
            const double envelope = std::exp(-t * 160.0);
            samples[start + i] =
                static_cast<std::int16_t>(26000.0 * envelope * std::sin(2 * 3.14159265358979 * pitch * t));
        }
    }
    std::vector<std::uint8_t> out;
    const std::uint32_t bytes = frames * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the samples,
    // here 36 + 192000 = 192036. The whole file is 192044 bytes.
    Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM, one channel, the rate, bytes per second (96000), bytes
    // per frame (2) and bits per sample (16). A change of channels or sample width must also
    // change the last three and the data size above.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, bytes);
    for (std::int16_t s : samples) {
        // The unsigned cast keeps the two's complement bits, so -2 is stored as FE FF.
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

void OffsetSettingView::Awake() {
    Instance = this;
    const auto info = PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo();
    // Without a current device there is nothing to name and no offset to calibrate, so this is an
    // error and not an empty label. Both labels must already be assigned when Awake runs.
    if (!info) {
        throw std::runtime_error("fail to get audio device info");
    }
    DeviceType->SetText(info->TypeName);
    DeviceName->SetText(Audio::DeviceSettings::AudioIODeviceInfoExtension::GetDisplayName(*info));
}

void OffsetSettingView::Initialize(const std::any&, const std::string&, const std::vector<std::any>&) {
    // The offset is read for the current output device before the field is filled. Until
    // initialized is set further down, Update ignores taps and UpdateOffsetValue stores nothing.
    offset = static_cast<float>(
        AudioConfigurationExtension::GetCurrentDeviceOffset(VexCfg::Config().AudioSetting));
    OffsetInput->SetTextWithoutNotify(FormatOffset(offset));
    OffsetAudio = PlayerManager::Instance().CreateJuceAudioSourcePlayer(0);
    const auto clip = ClickTrack();
    OffsetAudio->LoadFile(std::span<const std::uint8_t>(clip.data(), clip.size()));
    // The track has to loop: a tap or the beat is placed by its position within one repeating
    // length.
    OffsetAudio->SetLoop(true);
    OffsetAudio->Play(true);
    // Set once the player and the offset are ready; from here on taps are counted and edits are
    // stored.
    initialized = true;
    // LastPlay is an optional hook. When it is not installed, the page looks the same as when
    // there has been no play.
    const auto stats =
        SettingsServices::Instance().LastPlay ? SettingsServices::Instance().LastPlay() : std::nullopt;
    NoneText->SetText(Translation::Lang::Get("general.not_available"));
    NoneText->GetGameObject()->SetActive(!stats.has_value());
    if (!stats) {
        LastTryTitle->SetText(Translation::Lang::Get("settings.offset.lastplay.title", "offset", "-"));
        SongTitle->SetText(Translation::Lang::Get("general.not_available"));
    } else {
        // The bias is in seconds and shown in whole milliseconds: 0.0123 appears as 12.
        LastTryTitle->SetText(Translation::Lang::Get("settings.offset.lastplay.title", "offset",
                                                     fmt::format("{:.0f}", stats->AverageBias * 1000.0f)));
        // The difficulty label carries a superscript "+".
        SongTitle->SetRichText(true);
        SongTitle->SetText(stats->SongTitle + "\n<color=#9AA0AA>" + stats->DifficultyLabel + "</color>");
        // The histogram: one bar per entry, its height the share.
        const float width = 600.0f / static_cast<float>(std::max<std::size_t>(stats->Bias.size(), 1));
        // The 600 units of BiasList are shared equally: 20 entries give steps of 30, with bars 28
        // wide and gaps of 2. The divisor is at least 1, so an empty list does not divide by zero.
        // A share of 0 still draws a bar 4 high, and a share of 1 fills the full 100.
        for (std::size_t i = 0; i < stats->Bias.size(); ++i) {
            Engine::GameObject* bar = Engine::GameObject::CreateUI("Bar", BiasList);
            auto* rect = bar->GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 0});
            rect->SetPivot({0, 0});
            rect->SetAnchoredPosition({static_cast<float>(i) * width, 0});
            rect->SetSizeDelta({width - 2, 4 + 96 * stats->Bias[i].second});
            bar->AddComponent<Engine::Image>()->SetColor({0.55f, 0.78f, 1.0f, 1});
        }
    }
    ShowMeasurement();
}

bool OffsetSettingView::IsTap(const Engine::InputEvent& event, bool touchTaken) const {
    switch (event.Type) {
    // Auto-repeat of a held key is not a new tap. Mouse buttons that arrive as keys are refused
    // here, so a press counts through the MouseButtonDown case with its area test.
    case Engine::InputEventType::KeyDown:
        return !event.Repeat && Engine::MouseButtonOf(event.Key) < 0 && !typing_;
    // The finger that begins must be the first in the touch list, so a second finger put down
    // while the first still rests adds no tap.
    case Engine::InputEventType::Touch:
        return event.Phase == Engine::TouchPhase::Began && Engine::Input::TouchCount() > 0 &&
               Engine::Input::GetTouch(0).FingerId == event.FingerId;
    // touchTaken works for a mouse press that follows its touch in the same frame's event list. A
    // hidden lane takes no press.
    case Engine::InputEventType::MouseButtonDown:
        // A touch drives the mouse too: its press is taken once.
        return event.Button == 0 && !touchTaken && TapArea != nullptr &&
               TapArea->GetGameObject()->ActiveInHierarchy() &&
               Engine::RectTransformUtility::RectangleContainsScreenPoint(TapArea, event.Position, nullptr);
    default:
        return false;
    }
}

void OffsetSettingView::Update() {
    // Keys typed into the offset field (and the Enter that ends the edit) are no taps.
    const bool typing = OffsetInput != nullptr && OffsetInput->IsFocused();
    // Holds the previous frame's focus as well as the present one. When Enter ends the edit, the
    // field is already unfocused, but typing_ is still true from the frame before and the key is
    // refused. It drops to the current state after the loop, so the next frame's keys count again.
    typing_ = typing_ || typing;
    if (initialized) {
        bool touchTaken = false;
        for (const auto& event : Engine::Input::FrameEvents()) {
            if (IsTap(event, touchTaken)) {
                touchTaken = touchTaken || event.Type == Engine::InputEventType::Touch;
                OnTapAt(event.Timestamp);
            }
        }
    }
    typing_ = typing;
    // Unscaled time lets the markers fade even while the game's time scale is zero.
    const float dt = Engine::Time::UnscaledDeltaTime();
    for (auto it = markers_.begin(); it != markers_.end();) {
        it->age += dt;
        // A marker lives half a second, and its opacity falls evenly: at 0.125 s it is 0.75. The
        // age is tested before fading, so alpha does not go below zero. Since erase already
        // returns the next marker, that branch must not advance the iterator again.
        if (it->age >= 0.5f) {
            Engine::Object::Destroy(it->object);
            it = markers_.erase(it);
            continue;
        }
        FadeMarker(it->object, 1 - it->age / 0.5f);
        ++it;
    }
    MoveBeat();
}

float OffsetSettingView::BeatPosition() const {
    // Without a player the result is -1, at least a second from every click. MoveBeat then puts
    // the dot at -2100, left of the track, and lights no mark.
    if (!OffsetAudio) {
        return -1;
    }
    // A player that reports no positive length is measured with TrackLength, so Locate does not
    // receive a length of zero.
    const float length = OffsetAudio->Length() > 0 ? OffsetAudio->Length() : TrackLength;
    return OffsetCalibration::Locate(OffsetAudio->Time(), offset, length).a;
}

void OffsetSettingView::MoveBeat() {
    const float a = BeatPosition();
    if (Beat != nullptr) {
        // One second is 1200 lane units, starting at -900: 0, 0.5, 1.0 and 1.5 s land on -900,
        // -300, 300 and 900, where BuildOffsetAdjuster puts the click marks. Change both together.
        Beat->SetAnchoredPosition({a * 1200.0f - 900.0f, Beat->AnchoredPosition().y});
    }
    // Each click mark swells and brightens as the beat reaches it: the moment to tap.
    for (std::size_t i = 0; i < Clicks.size(); ++i) {
        // The index stands for the click's time, so Clicks must stay in left-to-right order. The
        // glow fades to nothing 0.12 s away from the click: at 0.03 s it is 0.75, which makes the
        // mark 24 wide and 180 high.
        const float distance = std::fabs(a - 0.5f * static_cast<float>(i));
        const float glow = std::clamp(1 - distance / 0.12f, 0.0f, 1.0f);
        Clicks[i]->GetRectTransform()->SetSizeDelta({12 + 16 * glow, 120 + 80 * glow});
        Clicks[i]->SetColor({0.55f + 0.45f * glow, 0.78f + 0.22f * glow, 1.0f, 1});
    }
}

void OffsetSettingView::OnDestroy() {
    // Cleared only if it still points here, so that a newer view which has already taken Instance
    // keeps it.
    if (Instance == this) {
        Instance = nullptr;
    }
    if (OffsetAudio) {
        OffsetAudio->Dispose();
        OffsetAudio.reset();
    }
    for (const auto& marker : markers_) {
        Engine::Object::Destroy(marker.object);
    }
    markers_.clear();
}

Engine::GameObject* OffsetSettingView::NavigationTarget() const {
    return OffsetInput->GetGameObject();
}

// For a tap without an event stamp: it takes the track's time at the moment of the call, or 0 when
// there is no player.
void OffsetSettingView::OnTap() {
    TapAtTrackTime(OffsetAudio ? OffsetAudio->Time() : 0.0f);
}

void OffsetSettingView::OnTapAt(std::int64_t timestamp) {
    float time = 0;
    if (OffsetAudio) {
        // If the time at the stamp cannot be read, the tap is still counted at the track's present
        // time, with a warning, and is not lost.
        try {
            time = static_cast<float>(OffsetAudio->TimeAt(timestamp));
        } catch (const std::exception& e) {
            Engine::Log::Warning("The click track's time at a tap was not read: {}", e.what());
            time = OffsetAudio->Time();
        }
    }
    TapAtTrackTime(time);
}

void OffsetSettingView::TapAtTrackTime(float time) {
    if (SettingsServices::Instance().PlayTapHitSound) {
        SettingsServices::Instance().PlayTapHitSound();
    }
    const float length = OffsetAudio && OffsetAudio->Length() > 0 ? OffsetAudio->Length() : TrackLength;
    // The measurement gets the raw track time, without the working offset. Changing the offset
    // between taps therefore does not shift the mean, and ApplyMeasured can use the mean as the
    // new offset instead of adding it to the old one. The marker below does use the offset.
    measured.AddTap(time, length);
    ShowMeasurement();
    const auto tap = OffsetCalibration::Locate(time, offset, length);
    // Without an Indicator there is no lane to draw in; the tap has already been measured and
    // heard.
    if (Indicator == nullptr) {
        return;
    }
    // Made beside the Indicator, in the lane, so the marker shares the lane's scale and MarkerX
    // can be used as a lane coordinate.
    Engine::GameObject* copy = MakeMarker(Indicator->GetTransform()->Parent());
    auto* rect = copy->GetRectTransform();
    rect->SetAnchoredPosition({tap.MarkerX(), rect->AnchoredPosition().y});
    // The text fonts hold no colour emoji: the mark is drawn as a picture above the reading.
    if (copy->GetTransform()->ChildCount() > 1) {
        if (auto* label = copy->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Label>()) {
            label->SetText(tap.Reading());
        }
        if (auto* mark = copy->GetTransform()->GetChild(1)->GetGameObject()->GetComponent<Engine::Image>()) {
            mark->SetSprite(OffsetMarkArt::Sprite(tap.Kind()));
        }
    }
    copy->SetActive(true);
    // From here Update owns the marker's life: it ages, fades and destroys it. OnDestroy removes
    // those still showing.
    markers_.push_back({copy, 0});
}

void OffsetSettingView::ShowMeasurement() {
    if (MeasuredText == nullptr) {
        return;
    }
    if (measured.Count() == 0) {
        MeasuredText->SetText(Translation::Lang::Get("settings.offset.measured.none"));
        return;
    }
    MeasuredText->SetText(Translation::Lang::Get("settings.offset.measured", "mean",
                                                 fmt::format("{:.1f}", measured.MeanMilliseconds()), "spread",
                                                 fmt::format("{:.1f}", measured.SpreadMilliseconds()),
                                                 "count", static_cast<std::int64_t>(measured.Count())));
}

void OffsetSettingView::UpdateOffsetValue() {
    // Typed, stepped and measured values all reach storage through this method, so the check, the
    // clamp and the rewritten text are the same for each. Before Initialize is done, and while
    // RefreshAppearance swaps devices, it stores nothing.
    if (!initialized) {
        return;
    }
    const std::string text = OffsetInput->Text();
    float value = 0;
    const char* end = text.data() + text.size();
    // The number is read without regard to locale and must use up the whole text: "12abc" stops
    // before the end and is refused. "nan" and "inf" do parse, so the finite test turns them away.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        // Nothing is stored: the input shows the offset in force.
        OffsetInput->SetTextWithoutNotify(FormatOffset(offset));
        return;
    }
    // Out of range: the nearest end is stored, and shown, rather than a value the input does not
    // hold.
    offset = std::clamp(value, -800.0f, 800.0f);
    // The field is rewritten with the stored value: a typed 1000 turns into 800.
    OffsetInput->SetTextWithoutNotify(FormatOffset(offset));
    AudioConfigurationExtension::SetCurrentDeviceOffset(VexCfg::Config().AudioSetting, offset);
}

void OffsetSettingView::Minus() {
    // Steps from the offset in force, not from the field's text, and passes through the field so
    // that the same clamp applies: -798 goes to -803 and is stored as -800.
    OffsetInput->SetTextWithoutNotify(FormatOffset(offset - 5));
    UpdateOffsetValue();
}

void OffsetSettingView::Plus() {
    OffsetInput->SetTextWithoutNotify(FormatOffset(offset + 5));
    UpdateOffsetValue();
}

void OffsetSettingView::ApplyMeasured() {
    if (measured.Count() == 0) {
        return;
    }
    // Rounded to a tenth of a millisecond, as the measurement text shows it: 12.34 becomes 123.4,
    // then 123, then 12.3. The mean must be read before Clear below empties the taps.
    const float mean = static_cast<float>(std::round(measured.MeanMilliseconds() * 10.0) / 10.0);
    OffsetInput->SetTextWithoutNotify(FormatOffset(mean));
    UpdateOffsetValue();
    measured.Clear();
    ShowMeasurement();
}

void OffsetSettingView::RefreshAppearance() {
    const auto info = PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo();
    if (!info) {
        throw std::runtime_error("fail to get audio device info");
    }
    DeviceType->SetText(info->TypeName);
    DeviceName->SetText(Audio::DeviceSettings::AudioIODeviceInfoExtension::GetDisplayName(*info));
    // Lowered while the new device's offset is loaded, so an edit event raised meanwhile cannot
    // store the old device's value for the new device.
    initialized = false;
    offset = static_cast<float>(
        AudioConfigurationExtension::GetCurrentDeviceOffset(VexCfg::Config().AudioSetting));
    OffsetInput->SetTextWithoutNotify(FormatOffset(offset));
    initialized = true;
}

// ---- the template ----

namespace {

// Coordinates run right and down from the parent's top-left corner, so y is negated. The pivot
// sits on the same corner, and the size grows away from it.
Engine::Label* Text(Engine::Transform* parent, float x, float y, float w, float h, float size,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, "", size);
    auto* rect = label->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
    label->SetAlignment(anchor);
    return label;
}

Engine::Button* SmallButton(Engine::Transform* parent, const std::string& text, float x, float y, float w) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    auto* rect = button->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, 60});
    return button;
}

} // namespace

SettingElementView* BuildOffsetAdjuster(Engine::Transform* parent) {
    using L = SettingsLayout;
    // Must cover the lowest child: the song title starts at 486 and is 70 high, ending at 556. It
    // is both the preferred and the minimum height, so the layout does not squeeze the row.
    constexpr float height = 560;
    // The object is built inactive so that Awake runs once every child is in place.
    Engine::GameObject* row = Engine::GameObject::CreateUI("OffsetAdjuster", parent);
    row->SetActive(false);
    row->GetRectTransform()->SetSizeDelta({L::RowWidth, height});
    auto* layout = row->AddComponent<Engine::LayoutElement>();
    layout->SetPreferredHeight(height);
    layout->SetMinHeight(height);
    row->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0});
    auto* view = row->AddComponent<OffsetSettingView>();
    Engine::Transform* t = row->GetTransform();

    // The device.
    Text(t, 24, 0, 300, 44, 26)->SetText(Translation::Lang::Get("settings.offset.device"));
    view->DeviceType = Text(t, 330, 0, 400, 44, 26);
    view->DeviceName = Text(t, 740, 0, 700, 44, 26);

    // The click lane: four click marks at -900, -300, 300 and 900 (scaled to the row), markers above.
    Engine::GameObject* lane = Engine::GameObject::CreateUI("Lane", t);
    auto* laneRect = lane->GetRectTransform();
    laneRect->SetAnchorMin({0.5f, 1});
    laneRect->SetAnchorMax({0.5f, 1});
    laneRect->SetPivot({0.5f, 0.5f});
    // Scaled by 0.55, the 400 high lane takes 220 units of the row, from 60 to 280 below the top.
    // That fits between the device line, which ends at 44, and the offset controls at 290.
    laneRect->SetAnchoredPosition({0, -170});
    // Tall enough to tap on with a mouse: the tap area.
    laneRect->SetSizeDelta({2400, 400});
    laneRect->SetLocalScale({0.55f, 0.55f, 1});
    Engine::GameObject* track = Engine::GameObject::CreateUI("Track", lane->GetTransform());
    track->GetRectTransform()->SetSizeDelta({2100, 8});
    track->AddComponent<Engine::Image>()->SetColor({0.4f, 0.42f, 0.5f, 1});
    for (float x : {-900.0f, -300.0f, 300.0f, 900.0f}) {
        Engine::GameObject* click = Engine::GameObject::CreateUI("Click", lane->GetTransform());
        click->GetRectTransform()->SetAnchoredPosition({x, 0});
        click->GetRectTransform()->SetSizeDelta({12, 120});
        auto* image = click->AddComponent<Engine::Image>();
        image->SetColor({0.55f, 0.78f, 1.0f, 1});
        // MoveBeat reads the index as the click's time, so the marks are added from left to right.
        view->Clicks.push_back(image);
    }
    // The beat: a dot running along the track with the click track (the offset applied), on a
    // click mark when a tap there is on time.
    Engine::GameObject* beat = Engine::GameObject::CreateUI("Beat", lane->GetTransform());
    beat->GetRectTransform()->SetSizeDelta({44, 44});
    auto* beatImage = beat->AddComponent<Engine::Image>();
    beatImage->SetColor({1.0f, 0.82f, 0.35f, 1});
    // The moving dot must not catch the pointer meant for the lane beneath it.
    beatImage->SetRaycastTarget(false);
    view->Beat = beat->GetRectTransform();
    Engine::GameObject* indicator = MakeMarker(lane->GetTransform());
    view->Indicator = indicator;
    view->TapArea = laneRect;

    // The offset: minus, input, plus; the measured lag and its button.
    Text(t, 24, 290, 300, 60, 28)->SetText(Translation::Lang::Get("settings.offset.value"));
    Engine::Button* minus = SmallButton(t, "-5", 330, 290, 110);
    view->OffsetInput = Engine::UIFactory::CreateInputField(t, "0");
    auto* inputRect = view->OffsetInput->GetGameObject()->GetRectTransform();
    inputRect->SetAnchorMin({0, 1});
    inputRect->SetAnchorMax({0, 1});
    inputRect->SetPivot({0, 1});
    inputRect->SetAnchoredPosition({460, -290});
    inputRect->SetSizeDelta({220, 60});
    view->OffsetInput->SetContentType(Engine::InputContentType::DecimalNumber);
    Engine::Button* plus = SmallButton(t, "+5", 700, 290, 110);
    Text(t, 830, 290, 80, 60, 28)->SetText("ms");
    view->MeasuredText = Text(t, 24, 370, 900, 50, 26);
    Engine::Button* apply = SmallButton(t, Translation::Lang::Get("settings.offset.apply"), 940, 365, 480);
    minus->OnClick().Subscribe([view] { view->Minus(); });
    plus->OnClick().Subscribe([view] { view->Plus(); });
    apply->OnClick().Subscribe([view] { view->ApplyMeasured(); });
    // Checked when the edit ends, not at each key: a half-typed "-" would be refused and replaced
    // by the old offset.
    view->OffsetInput->OnEndEdit().Subscribe([view](const std::string&) { view->UpdateOffsetValue(); });
    view->Buttons = {minus, plus, apply};

    // The last play.
    view->LastTryTitle = Text(t, 24, 440, 700, 44, 26);
    view->SongTitle = Text(t, 24, 486, 700, 70, 24);
    view->NoneText = Text(t, 760, 440, 600, 44, 24);
    Engine::GameObject* bias = Engine::GameObject::CreateUI("BiasList", t);
    auto* biasRect = bias->GetRectTransform();
    biasRect->SetAnchorMin({0, 1});
    biasRect->SetAnchorMax({0, 1});
    biasRect->SetPivot({0, 1});
    biasRect->SetAnchoredPosition({760, -440});
    biasRect->SetSizeDelta({600, 100});
    view->BiasList = bias->GetTransform();
    // Must stay last: activation runs Awake, which writes to DeviceType and DeviceName and would
    // find null pointers if they were not yet assigned.
    row->SetActive(true);
    return view;
}

} // namespace Settings
