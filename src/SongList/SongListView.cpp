// The song-selection screen's view: panels, artwork, preview music and the screen's ways out.
#include "src/SongList/SongListView.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Label.h"
#include "src/Audio/KsoAudioAsset.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Format/I18nUtils.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/SongList/SongListHooks.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListRandom.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/EaseUtils.h"

#include <algorithm>
#include <random>

namespace SongList {

using Util::EaseUtils;

// Text that rendering changed, empty text and text containing a space are final after the first
// step; only an unchanged word without spaces is tried as a bare key.
std::string LocalizeChapterText(const std::string& text) {
    const std::string rendered = Format::I18nUtils::Localize(text);
    if (rendered != text || text.empty() || text.find(' ') != std::string::npos)
        return rendered;
    const std::string looked = Translation::Lang::Get(text);
    // A lookup that yields the key in braces, or nothing, counts as no translation: "abc" looked
    // up as "{abc}" comes back as plain "abc".
    return looked == "{" + text + "}" || looked.empty() ? text : looked;
}

void UnlockPanel::RefreshVisibility() const {
    // Without a group the mark is hidden, just as with a group whose requirement is met.
    if (LockMark)
        LockMark->SetActive(Config && !Config->IsMeetRequirement());
}

void UnlockPanel::ShowUnlockTip() const {
    if (!Config)
        return;
    // An installed hook replaces the whole message box, so the requirement texts below are not
    // even built.
    if (const auto& tip = SongListHooks::Current().ShowUnlockTip) {
        tip(Config, Context);
        return;
    }
    std::string text;
    // A failure while building the texts is logged and ends the tip, so it does not reach the
    // caller and no half-built text is shown.
    try {
        text = GameLock::RequirementText(*Config, &Context);
    } catch (const std::exception& e) {
        Engine::Log::Error("Unlock requirements not shown: {}", e.what());
        return;
    }
    auto& show = SongListHooks::Current().ShowMessage;
    if (show)
        show(Translation::Lang::Get("nouns.general.info"), text, {});
    else
        Engine::Log::Info("Locked: {}", text);
}

SongListView::SongListView() : preview_(Sonvare::Service::PlayerManager::Instance()) {}

void SongListView::Awake() {
    Instance = this;
}

void SongListView::OnDestroy() {
    // Cleared only while it still points here: if another view has awoken since, that one stays
    // reachable.
    if (Instance == this)
        Instance = nullptr;
    lastBackground_.reset();
    lastIllustration_.reset();
    preview_.Dispose();
}

float SongListView::PresetVolume() const {
    const auto& player = preview_.Player();
    // With no player there is no preset to ask for, and 1 stands for the full level.
    if (!player)
        return 1;
    return Sonvare::Service::PlayerManager::Instance().GetVolume(player->VolumePreset());
}

void SongListView::SetBGM(const std::string& bgmUri, bool playFullSong) {
    // Returns before any field changes, so CurrentPlayingClipUri and PreviewAudioState go on
    // describing the music that was handed over.
    if (DisableKsoDisposing)
        return;
    CurrentPlayingClipUri = bgmUri;
    Audio::KsoAudioAsset::RegisterLoader();
    // Emptied before loading, so a clip that fails to load or play does not keep the state of the
    // previous one.
    PreviewAudioState.clear();
    std::shared_ptr<Sonvare::Model::KsoAudio> asset;
    try {
        asset = General::ResUtils::LoadRes<Sonvare::Model::KsoAudio>(bgmUri, Quenta::ResUsage::Temp(0));
    } catch (const std::exception& e) {
        Engine::Log::Error("Preview music {} not loaded: {}", bgmUri, e.what());
    }
    // Reached with a null asset both when the load threw and when it returned nothing; either way
    // the old preview is stopped, so it does not play on under the new selection.
    if (!asset) {
        Engine::Log::Error("Preview music {} not found", bgmUri);
        preview_.Stop();
        return;
    }
    try {
        // Asked before Play, because afterwards a player exists in either case and the first one
        // could not be told apart.
        const bool hadPlayer = preview_.Player() != nullptr;
        // A selector chooses the recording now (by modifier, time of day, reveal or story).
        const std::string state = asset->GetState();
        const auto& clip = asset->Get();
        if (!state.empty())
            Engine::Log::Info("Preview music {} plays its \"{}\" recording", bgmUri, state);
        preview_.Play(clip.GetRawBytes(), playFullSong);
        // Recorded only once Play has returned; if it throws, the state stays empty.
        PreviewAudioState = state;
        // A new player takes the last one's volume; the first starts silent. A silent one (also
        // after the back fade took the last to 0) fades in to its preset's level over 0.25 s
        // rather than starting at full volume.
        if (const auto& player = preview_.Player()) {
            if (!hadPlayer)
                player->SetVolume(0);
            // Any other volume is left as it is, so a preview dimmed to 0.6 of its preset by an
            // overlay stays dimmed when the clip changes.
            if (player->Volume() == 0)
                StartVolumeFade(PresetVolume());
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Preview music {} not played: {}", bgmUri, e.what());
    }
}

// Only records the end points; Update moves the volume. Starting from the player's present volume
// lets a new fade interrupt a running one without a jump: a fade caught at 0.3 goes on from 0.3 to
// the new target.
void SongListView::StartVolumeFade(float target) {
    const auto& player = preview_.Player();
    if (!player)
        return;
    volumeFrom_ = player->Volume();
    volumeTo_ = target;
    volumeElapsed_ = 0;
    volumeFading_ = true;
}

void SongListView::FadeInLowpass(bool) {
    // The target is relative to the preset: a preset level of 0.5 dims to 0.3.
    StartVolumeFade(PresetVolume() * LowpassVolume);
}

void SongListView::FadeOutLowpass(bool) {
    StartVolumeFade(PresetVolume());
}

void SongListView::ChangeIllustration(std::shared_ptr<Corvik::Images::Veximg> illustration,
                                      std::shared_ptr<Corvik::Images::Veximg> background) {
    // Only an exactly equal width and height count as square; a missing illustration falls to the
    // wide frame.
    const bool square = illustration && illustration->Width() == illustration->Height();
    Engine::Image* frame = square ? SquareJacket : Jacket;
    Engine::Image* other = square ? Jacket : SquareJacket;
    // Both conversions share one try, with the jacket first: if its sprite cannot be made, the
    // background keeps its old texture too, and the frames are still switched and faded below.
    try {
        if (frame && illustration)
            frame->SetSprite(illustration->ToSprite(true));
        if (Background && background)
            Background->SetTexture(background->ToTexture2D());
    } catch (const std::exception& e) {
        Engine::Log::Error("Artwork not shown: {}", e.what());
    }
    if (frame)
        frame->GetGameObject()->SetActive(true);
    if (other)
        other->GetGameObject()->SetActive(false);
    fadingFrame_ = frame;
    artElapsed_ = 0;
    // Applied at once so the new picture is not drawn at the old frame's full colour before the
    // next Update.
    ApplyArtFade(0);
    // The arguments are moved from last, after their final use above; until here the members keep
    // the former artwork alive while the frames are given the new one.
    lastBackground_ = std::move(background);
    lastIllustration_ = std::move(illustration);
}

void SongListView::RandomSong() {
    auto* manager = SongListManager::Instance;
    if (!ListView || !manager)
        return;
    const double reality = PlayerFile::PlayerFile::GetCurrentReality();
    std::vector<std::int32_t> weights;
    for (const auto& item : ListView->Items()) {
        const auto* row = item.Get<SongListData>();
        // A row that holds no song data still gets an entry, with weight 0, so that positions in
        // weights match the row indexes Select expects.
        weights.push_back(row ? SongListRandom::Weight(*row, manager->CurrentDifficulty, reality) : 0);
    }
    // Static, so the generator is seeded once and each call continues the same sequence.
    static std::mt19937_64 random{std::random_device{}()};
    const int pick = SongListRandom::Pick(weights, ListView->SelectedIndex(), random);
    // A negative pick means no row was chosen; that and the row already selected leave the
    // selection untouched.
    if (pick >= 0 && pick != ListView->SelectedIndex())
        ListView->Select(pick, false);
}

void SongListView::RefreshChapterTitle() {
    auto* manager = SongListManager::Instance;
    if (ChapterTitle && manager && manager->CurrentChapter)
        ChapterTitle->SetText(LocalizeChapterText(manager->CurrentChapter->Title));
}

void SongListView::ShowSongList() {
    RefreshChapterTitle();
    if (BlackPanel) {
        BlackPanel->GetGameObject()->SetActive(true);
        // Starts fully black; Update lowers the alpha to 0 over 0.5 s and FinishFade then switches
        // the panel off.
        BlackPanel->SetColor({0, 0, 0, 1});
    }
    fade_ = Fade::Enter;
    fadeElapsed_ = 0;
    if (const auto& player = preview_.Player()) {
        // A fade still running must be stopped first, or the next Update would overwrite the level
        // set here.
        volumeFading_ = false;
        player->SetVolume(PresetVolume());
    }
}

void SongListView::ShowPanels() {
    for (auto* go : Canvases)
        if (go)
            go->SetActive(true);
}

void SongListView::HidePanels() {
    for (auto* go : Canvases)
        if (go)
            go->SetActive(false);
}

void SongListView::Back() {
    if (exiting_)
        return;
    IsInSongList = false;
    // Shared with OpenChapterList, so whichever exit comes first blocks the other until FinishFade
    // clears it.
    exiting_ = true;
    if (BlackPanel) {
        BlackPanel->GetGameObject()->SetActive(true);
        BlackPanel->SetColor({0, 0, 0, 0});
    }
    // Runs as long as the black fade (0.25 s) and is advanced before it in Update, so the music
    // has reached 0 when FinishFade runs, unless another volume fade has taken its place.
    StartVolumeFade(0);
    fade_ = Fade::Back;
    fadeElapsed_ = 0;
}

void SongListView::OpenChapterList() {
    if (exiting_)
        return;
    exiting_ = true;
    if (BlackPanel) {
        BlackPanel->GetGameObject()->SetActive(true);
        BlackPanel->SetColor({0, 0, 0, 0});
    }
    fade_ = Fade::ChapterList;
    fadeElapsed_ = 0;
}

void SongListView::OpenRankingView() {
    auto* manager = SongListManager::Instance;
    if (manager && SongListHooks::Current().OpenRanking)
        SongListHooks::Current().OpenRanking(manager->CurrentChart.BeatmapID);
}

void SongListView::OpenSettings() {
    if (SongListHooks::Current().OpenSettings)
        SongListHooks::Current().OpenSettings("");
}

void SongListView::FinishFade() {
    // Reset before the switch, so a fade started by one of the callbacks below is kept rather than
    // wiped out afterwards.
    const Fade fade = std::exchange(fade_, Fade::None);
    switch (fade) {
    case Fade::Enter:
        if (BlackPanel)
            BlackPanel->GetGameObject()->SetActive(false);
        IsInSongList = true;
        break;
    case Fade::Back:
        // The player is normally at volume 0 by now, which makes SetBGM fade the main music in
        // instead of starting it at full level.
        SetBGM(MainBGMUri, true);
        HidePanels();
        if (BlackPanel)
            BlackPanel->GetGameObject()->SetActive(false);
        if (SongListManager::Instance)
            SongListManager::Instance->CurrentChapter = nullptr;
        if (const auto& menu = SongListHooks::Current().ShowMainMenu)
            menu();
        // Cleared after the menu callback, so a Back or OpenChapterList called from inside it is
        // still ignored.
        exiting_ = false;
        // Brings the music to its preset's level even when SetBGM found a volume other than 0 and
        // started no fade.
        FadeOutLowpass();
        break;
    case Fade::ChapterList:
        HidePanels();
        if (BlackPanel)
            BlackPanel->GetGameObject()->SetActive(false);
        // Cleared before the callback here, so the carousel is opened with the view ready to
        // accept a new exit.
        exiting_ = false;
        if (ShowChapterList)
            ShowChapterList();
        break;
    case Fade::None:
        break;
    }
}

// Expects p from 0 to 1. The back curve overshoots 1 before it settles, so without the clamp the
// jacket's colour would pass white.
void SongListView::ApplyArtFade(float p) {
    // The jacket: transparent black to white (back ease-out, clamped); the background: transparent
    // black to the grey tint (quadratic ease-in).
    const float jacket = std::clamp(EaseUtils::GetEasedProgress(p, EaseUtils::EaseType::Out, EaseUtils::EasePress::Back), 0.0f, 1.0f);
    if (fadingFrame_)
        fadingFrame_->SetColor({jacket, jacket, jacket, jacket});
    const float bg = EaseUtils::GetEasedProgress(p, EaseUtils::EaseType::In, EaseUtils::EasePress::Quad);
    // Halfway, at p = 0.5, bg is 0.25: the alpha is 0.25 and each colour channel about 0.057, a
    // quarter of 58/255.
    if (Background)
        Background->SetColor({BackgroundGrey * bg, BackgroundGrey * bg, BackgroundGrey * bg, bg});
}

void SongListView::ShowTip(const std::string& text) {
    if (!TipBarText)
        return;
    TipBarText->SetText(text);
    TipBarText->GetGameObject()->SetActive(true);
    // Restarts the whole 1.5 s, so a tip shown during another begins again from transparent.
    tipElapsed_ = 0;
}

void SongListView::Update() {
    const float dt = Engine::Time::DeltaTime();
    // The timer starts out at its end value, so nothing plays before the first ChangeIllustration.
    // Capping the step at ArtSeconds makes the last one land on exactly 1, however long the frame
    // was.
    if (artElapsed_ < ArtSeconds) {
        artElapsed_ = std::min(ArtSeconds, artElapsed_ + dt);
        ApplyArtFade(artElapsed_ / ArtSeconds);
    }
    if (TipBarText && tipElapsed_ < TipSeconds) {
        tipElapsed_ = std::min(TipSeconds, tipElapsed_ + dt);
        const float in = std::min(1.0f, tipElapsed_ / FadeSeconds);
        const float out = std::min(1.0f, (TipSeconds - tipElapsed_) / FadeSeconds);
        // The smaller ramp wins: at 0.1 s in is 0.4 and out is 1, giving 0.4; at 1.4 s in is 1 and
        // out is 0.4, giving 0.4 again.
        TipBarText->SetColor({1, 1, 1, std::min(in, out)});
        if (tipElapsed_ >= TipSeconds)
            TipBarText->GetGameObject()->SetActive(false);
    }
    if (volumeFading_) {
        volumeElapsed_ = std::min(FadeSeconds, volumeElapsed_ + dt);
        // The quadratic curve starts slowly: after 0.125 s only a quarter of the way is done, so a
        // fade from 1 to 0.6 stands at 0.9.
        const float p = EaseUtils::GetEasedProgress(volumeElapsed_ / FadeSeconds, EaseUtils::EaseType::In,
                                                    EaseUtils::EasePress::Quad);
        if (const auto& player = preview_.Player())
            player->SetVolume(volumeFrom_ + (volumeTo_ - volumeFrom_) * p);
        // Dropped after the final write, so a volume set directly later is not overwritten.
        volumeFading_ = volumeElapsed_ < FadeSeconds;
    }
    if (fade_ == Fade::None)
        return;
    const float duration = fade_ == Fade::Enter ? 0.5f : FadeSeconds;
    fadeElapsed_ = std::min(duration, fadeElapsed_ + dt);
    const float p = EaseUtils::GetEasedProgress(fadeElapsed_ / duration, EaseUtils::EaseType::In,
                                                EaseUtils::EasePress::Sine);
    // Entering uncovers the screen as p rises; both exits cover it.
    if (BlackPanel)
        BlackPanel->SetColor({0, 0, 0, fade_ == Fade::Enter ? 1 - p : p});
    // Comes after the colour is set, so the panel has its final alpha before FinishFade switches
    // it off.
    if (fadeElapsed_ >= duration)
        FinishFade();
}

namespace {
// Looked up anew for each event, so jackets hold no pointer to a list that may be gone; without a
// view or list the event is dropped.
Tweska::Core::VexListView* SongListOfView() {
    return SongListView::Instance ? SongListView::Instance->ListView : nullptr;
}
} // namespace

void SongListJacketUIEventMapper::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (auto* list = SongListOfView())
        list->HandleBeginDrag(eventData);
}

void SongListJacketUIEventMapper::OnDrag(Engine::PointerEventData& eventData) {
    if (auto* list = SongListOfView())
        list->HandleDrag(eventData);
}

void SongListJacketUIEventMapper::OnEndDrag(Engine::PointerEventData& eventData) {
    if (auto* list = SongListOfView())
        list->HandleEndDrag(eventData);
}

void SongListJacketUIEventMapper::OnScroll(Engine::PointerEventData& eventData) {
    if (auto* list = SongListOfView())
        list->HandleScroll(eventData);
}

void SongListJacketUIEventMapper::OnPointerClick(Engine::PointerEventData& eventData) {
    // Releasing the pointer at the end of a drag can also arrive as a click; without this test,
    // scrolling the list from the jacket would raise it.
    if (!eventData.Dragging)
        onClick_.Invoke();
}

std::string TimeUpdate::Format(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // "23:59" takes 6 bytes with its terminator, so the 8 here are enough.
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

void TimeUpdate::Update() {
    if (!Text)
        return;
    const std::string now = Format(std::time(nullptr));
    if (Text->Text() != now)
        Text->SetText(now);
}

void LeaveGame::QuitGame() {
    Engine::Application::Quit(0);
}

} // namespace SongList
