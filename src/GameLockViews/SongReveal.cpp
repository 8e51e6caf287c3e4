/*
 * Builds two full-screen overlays in code, each on its own canvas at sorting order 24000, and
 * animates them from Update with unscaled time. The song reveal runs on a fixed timetable: Show
 * builds it, Update calls RefreshSongList once at the reveal time and EndUI at the end time. The
 * riddle view waits for its reader instead: Update makes it ready, a tap starts the closing, and
 * FinishClose ends it. Both run their callback before destroying their object, and both publish
 * themselves in a static Current that OnDestroy clears.
 */
#include "src/GameLockViews/SongReveal.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/AudioSelectors.h"
#include "src/Audio/SndPlayer.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListView.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"

#include <algorithm>
#include <stdexcept>

namespace GameLockViews {

namespace {

// Eases out: fast at first, then slowing, so 0.5 gives 0.75. The clamp matters to the callers,
// which pass negative times before a fade begins and values above 1 after it has ended.
float QuadOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);
}

// With the anchors on the parent's corners, a zero size delta means exactly the parent's size,
// whatever the resolution.
void Stretch(Engine::Component* c) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

void Place(Engine::Component* c, Engine::Vector2 at, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
}

std::shared_ptr<Corvik::Images::Veximg> LoadPicture(const std::string& uri) {
    constexpr std::string_view scheme = "resources:///";
    const std::string path = uri.starts_with(scheme) ? uri.substr(scheme.size()) : uri;
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset)
        return nullptr;
    try {
        return Corvik::Images::Veximg::FromTextAsset(*asset);
    } catch (const std::exception& e) {
        Engine::Log::Warning("The picture {} was not read: {}", uri, e.what());
        return nullptr;
    }
}

// The wash each kind reveals from: dark, white, the garden's green.
Engine::Color CoverOf(SongRevealUI::RevealType type) {
    switch (type) {
    case SongRevealUI::RevealType::Flash:
        return {1, 1, 1, 1};
    case SongRevealUI::RevealType::LifeGarden:
        return {0.2f, 0.45f, 0.25f, 1};
    default:
        return {0, 0, 0, 1};
    }
}

} // namespace

// Reveal has to come before End - 0.5, where Apply starts the closing fade. For Flash the cover is
// gone at 0.4 s, the fade starts at 1.1 s and the picture stands clear for 0.7 s in between.
SongRevealUI::Timing SongRevealUI::TimingOf(RevealType type) {
    switch (type) {
    case RevealType::Flash:
        return {0.4f, 1.6f};
    case RevealType::LifeGarden:
        return {1.0f, 2.6f};
    default:
        return {1.5f, 3.5f};
    }
}

SongRevealUI* SongRevealUI::Show(const std::string& illustrationUri, const std::string& titleArt,
                                 std::function<void()> callback, std::int32_t type) {
    // Tested before the canvas exists, so a bad type leaves nothing behind and the cast below
    // yields one of the three named kinds.
    if (type < 0 || type > 2)
        throw std::out_of_range("type: " + std::to_string(type));
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SongRevealUI");
    canvas->SetSortingOrder(24000);
    auto* view = canvas->GetGameObject()->AddComponent<SongRevealUI>();
    // The type has to be set before Build, which takes the cover colour and the timing from it.
    view->type_ = static_cast<RevealType>(type);
    view->callback_ = std::move(callback);
    view->Build(illustrationUri, titleArt);
    Current = view;
    Engine::Log::Info("Song reveal shown ({})", type);
    return view;
}

void SongRevealUI::Build(const std::string& illustrationUri, const std::string& titleArt) {
    Engine::Transform* root = GetGameObject()->GetTransform();
    // An opaque black backing: the illustration keeps its aspect and may leave bars at the edges,
    // where the game would otherwise show through.
    Engine::Image* back = Engine::UIFactory::CreatePanel(root, {0, 0, 0, 1});
    Stretch(back);
    background_ = Engine::UIFactory::CreatePanel(root, {1, 1, 1, 0});
    background_->GetGameObject()->SetName("Background");
    background_->SetPreserveAspect(true);
    Stretch(background_);
    illustration_ = LoadPicture(illustrationUri);
    // Without an illustration the view still runs its full time, so the song is still marked
    // revealed and the callback still comes.
    if (illustration_)
        background_->SetSprite(illustration_->ToSprite(true));
    else
        Engine::Log::Warning("The reveal's illustration {} is missing", illustrationUri);
    titleArt_ = Engine::UIFactory::CreatePanel(root, {1, 1, 1, 0});
    titleArt_->GetGameObject()->SetName("TitleArt");
    titleArtPicture_ = titleArt.empty() ? nullptr : LoadPicture("resources:///TitleArts/" + titleArt);
    if (titleArtPicture_) {
        titleArt_->SetSprite(titleArtPicture_->ToSprite(true));
        titleArt_->SetNativeSize();
        titleArt_->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, -320});
    }
    titleArt_->GetGameObject()->SetActive(titleArtPicture_ != nullptr);
    // The cover is created after the two pictures because it has to lie over them.
    cover_ = Engine::UIFactory::CreatePanel(root, CoverOf(type_));
    cover_->GetGameObject()->SetName("Cover");
    Stretch(cover_);
    // Applied once here so that the view starts under its full cover and not with the colours the
    // panels were created with.
    Apply();
}

// The illustration comes out of the cover up to the reveal, holds, and the whole view fades in
// its last half second.
void SongRevealUI::Apply() {
    const Timing timing = TimingOf(type_);
    // For Astonishing at 0.75 s, in is 0.75 and the cover's alpha 0.25. At 3.25 s, halfway through
    // the closing fade, out is 0.75: the cover is back at 0.75 and the title art down to 0.25.
    const float in = QuadOut(time_ / timing.Reveal);
    const float out = QuadOut((time_ - (timing.End - 0.5f)) / 0.5f);
    Engine::Color cover = CoverOf(type_);
    // The larger of the two lets one cover serve both ends: it thins while in rises and thickens
    // again while out rises.
    cover.a = std::max(1 - in, out);
    cover_->SetColor(cover);
    background_->SetColor({1, 1, 1, 1});
    titleArt_->SetColor({1, 1, 1, in * (1 - out)});
}

void SongRevealUI::Update() {
    // The sound waits for the first Update, so it starts together with the running time and not
    // while the view is being built.
    if (firstFrame_) {
        firstFrame_ = false;
        if (type_ == RevealType::Astonishing) {
            if (auto* sounds = Audio::SndPlayer::Instance())
                sounds->Play("song_revealed", Sonvare::Model::VolumePreset::BGMVolume, -1.0f);
        }
    }
    time_ += Engine::Time::UnscaledDeltaTime();
    const Timing timing = TimingOf(type_);
    // The reveal is tested before the end, so one long frame that passes both times still marks
    // the song before the callback runs.
    if (!revealed_ && time_ >= timing.Reveal)
        RefreshSongList();
    if (!ended_ && time_ >= timing.End) {
        EndUI();
        return;
    }
    Apply();
}

void SongRevealUI::RefreshSongList() {
    // Set before the early return, so Update does not try again each frame when there is no song
    // list or no current song.
    revealed_ = true;
    auto* manager = SongList::SongListManager::Instance;
    if (manager == nullptr || !manager->CurrentSong || !manager->CurrentSong->Info)
        return;
    // A copy, not a reference: CurrentSong is reset below while the row is still needed.
    const SongList::SongListData row = *manager->CurrentSong;
    // The mark is written before the selection is applied again, so that the selection already
    // finds the song revealed.
    PlayerFile::PlayerFile::SetMark(row.Info->SongID + "-Reveal", true);
    // The song's audio plays its revealing recording while the preview started here lasts.
    const auto signal = static_cast<Audio::RevealOnceAudio::RevealType>(type_);
    // The signal goes out once without a source, before UpdateSelection, and again with the
    // preview's source once the list view can supply it. The cast above relies on both enums using
    // the same numbers.
    Audio::RevealOnceAudio::SetRevealSignal(signal, nullptr);
    // Applied again as for a revealed song: texts, lock and preview.
    manager->CurrentSong.reset();
    manager->UpdateSelection(row, manager->CurrentChart);
    if (manager->ListView)
        manager->ListView->RefreshItemAppearance();
    if (auto* view = SongList::SongListView::Instance)
        Audio::RevealOnceAudio::SetRevealSignal(signal, &view->Preview().Source());
    Engine::Log::Info("Song {} revealed", row.Info->SongID);
}

// ended_ is set before the callback, so a callback that calls EndUI again returns at once and
// neither the callback nor the destruction happens twice.
void SongRevealUI::EndUI() {
    if (ended_)
        return;
    ended_ = true;
    if (callback_)
        callback_();
    Engine::GameObject::Destroy(GetGameObject());
}

void SongRevealUI::OnDestroy() {
    // A newer view may already have taken Current; only the view it still points to clears it.
    if (Current == this)
        Current = nullptr;
    illustration_.reset();
    titleArtPicture_.reset();
}

SomniloquyView* SomniloquyView::Show(const std::string& origin, const std::string& interpreted,
                                     std::function<void()> callback) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SomniloquyCanvas");
    canvas->SetSortingOrder(24000);
    auto* view = canvas->GetGameObject()->AddComponent<SomniloquyView>();
    view->callback_ = std::move(callback);
    Engine::Transform* root = canvas->GetGameObject()->GetTransform();
    view->panel_ = Engine::UIFactory::CreatePanel(root, {0.02f, 0.01f, 0.05f, 0});
    Stretch(view->panel_);
    // The full-screen panel is the button, so a tap anywhere counts; Close decides whether it is
    // accepted.
    view->panel_->GetGameObject()->AddComponent<Engine::Button>()->OnClick().Subscribe([view] { view->Close(); });
    view->title_ = Engine::UIFactory::CreateLabel(root, Translation::Lang::Get("unlock.condition.somniloquy.deciphered"), 44);
    view->title_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    Place(view->title_, {0, 300}, {1600, 70});
    view->origin_ = Engine::UIFactory::CreateLabel(root, origin, 40);
    view->origin_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    view->origin_->SetWrapping(true);
    Place(view->origin_, {0, 100}, {1500, 220});
    view->interpreted_ = Engine::UIFactory::CreateLabel(root, interpreted, 40);
    view->interpreted_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    view->interpreted_->SetWrapping(true);
    Place(view->interpreted_, {0, -180}, {1500, 220});
    // The labels let taps through, otherwise a tap on the text would not reach the panel's button
    // beneath.
    for (Engine::Label* label : {view->title_, view->origin_, view->interpreted_})
        label->SetRaycastTarget(false);
    // Paired with FadeInAllAudios in FinishClose.
    Util::AudioAnimationUtils::FadeOutAllAudios();
    Current = view;
    // Run once directly so that the colours match the opening's start before the engine's first
    // Update.
    view->Update();
    return view;
}

// A tap during the opening is dropped, not remembered. The closing_ test keeps further taps from
// setting closeTime_ back to 0 and prolonging the fade.
void SomniloquyView::Close() {
    if (!ready_ || closing_)
        return;
    closing_ = true;
    closeTime_ = 0;
}

void SomniloquyView::FinishClose() {
    if (finished_)
        return;
    // Set first, so a callback that leads back here changes nothing. The audio is faded in before
    // the callback, which may start what comes next.
    finished_ = true;
    Engine::Log::Info("Riddle closed");
    Util::AudioAnimationUtils::FadeInAllAudios();
    if (callback_)
        callback_();
    Engine::GameObject::Destroy(GetGameObject());
}

void SomniloquyView::Update() {
    const float dt = Engine::Time::UnscaledDeltaTime();
    time_ += dt;
    if (!ready_ && time_ >= OpeningSeconds)
        Ready();
    float alpha = QuadOut(time_ / OpeningSeconds);
    if (closing_) {
        closeTime_ += dt;
        // Multiplying keeps the fade continuous even when Ready was called before the opening had
        // finished. After a full opening, 0.3 s into the closing gives 1 - 0.75 = 0.25, and the
        // panel's alpha is 0.94 * 0.25 = 0.235.
        alpha *= 1 - QuadOut(closeTime_ / ClosingSeconds);
        if (closeTime_ >= ClosingSeconds) {
            FinishClose();
            return;
        }
    }
    panel_->SetColor({0.02f, 0.01f, 0.05f, 0.94f * alpha});
    title_->SetColor({0.8f, 0.75f, 1, alpha});
    origin_->SetColor({1, 1, 1, 0.6f * alpha});
    interpreted_->SetColor({1, 1, 1, alpha});
}

void SomniloquyView::OnDestroy() {
    if (Current == this)
        Current = nullptr;
}

} // namespace GameLockViews
