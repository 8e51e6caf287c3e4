// SongList::SongListView: the view of the song-selection screen — the texts, jacket, background and
// panels the controller fills, the lock mark, the preview music (a player of its own on a decode
// thread each new selection cancels, dimmed while an overlay covers the screen), the random song,
// and the screen's ways out (back to the main menu, the chapter carousel, ranking, settings).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/GameLock/Texts/GameLockTexts.h"
#include "src/SongList/SongListPreview.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class RawImage;
class Label;
} // namespace Engine
namespace Corvik::Images {
class Veximg;
}
namespace Tweska::Core {
class VexListView;
}

namespace SongList {

// The lock overlay of the jacket: the unlock group of the selected song or chart.
struct UnlockPanel {
    std::shared_ptr<GameLock::GameLockConfigGroup> Config;
    GameLock::GameLockContext Context;
    Engine::GameObject* LockMark = nullptr;
    // Shows the lock mark while the group is not met.
    void RefreshVisibility() const;
    // Tells the player what the group asks (a message box of the requirement texts).
    void ShowUnlockTip() const;
};

// A chapter's title or subtitle as shown: its localisation references rendered; a bare
// localisation key (as the chapter data writes them) is looked up.
std::string LocalizeChapterText(const std::string& text);

class SongListView : public Engine::Behaviour {
public:
    static inline SongListView* Instance = nullptr;
    static inline float ListHeight = 0;
    // The preview's share of its preset volume while an overlay dims it.
    static constexpr float LowpassVolume = 0.6f;
    static constexpr float FadeSeconds = 0.25f;

    SongListView();

    std::vector<Engine::GameObject*> Canvases;
    std::string SecretClipUri;
    std::string MainBGMUri;
    std::string SecretIllustrationUri;
    Engine::Label* BestScore = nullptr;
    Engine::Label* APScore = nullptr;
    Engine::Label* BestAccuracy = nullptr;
    Engine::Label* FromText = nullptr;
    Engine::Label* Title = nullptr;
    Engine::Label* Composer = nullptr;
    Engine::Label* Detail = nullptr;
    Engine::Label* ChapterTitle = nullptr;
    Engine::Image* Grade = nullptr;
    Engine::RawImage* Background = nullptr;
    Engine::Image* BlackPanel = nullptr;
    Engine::Image* Jacket = nullptr;
    Engine::Image* SquareJacket = nullptr;
    Engine::GameObject* LoadingPanel = nullptr;
    Engine::GameObject* NoneDifficulty = nullptr;
    Engine::GameObject* DifficultyBody = nullptr;
    Engine::GameObject* RankButton = nullptr;
    Engine::GameObject* OldMark = nullptr;
    Tweska::Core::VexListView* ListView = nullptr;
    SongList::UnlockPanel UnlockPanel;
    // The rain over the screen (its intensity; the controller sets it by difficulty).
    float RainIntensity = 0;
    // The one-line description of a difficulty flashed under the tabs after a tab is chosen.
    Engine::Label* TipBarText = nullptr;
    static constexpr float TipSeconds = 1.5f; // 0.25 s in, 1 s shown, 0.25 s out
    static constexpr float ArtSeconds = 0.5f;
    // The background's tint once the change has played.
    static constexpr float BackgroundGrey = 58.0f / 255.0f;
    void ShowTip(const std::string& text);
    // Opens the chapter carousel's screen (the carousel installs it).
    std::function<void()> ShowChapterList;

    std::string CurrentPlayingClipUri;
    // The audio state the preview's recording was chosen in ("" for a plain recording); a play
    // that takes the preview player over records this state.
    std::string PreviewAudioState;
    bool DisableKsoDisposing = false;
    bool IsInSongList = false;

    // Replaces the preview music (nothing once the player is handed to the play).
    void SetBGM(const std::string& bgmUri, bool playFullSong);
    // Dims the preview to LowpassVolume of its preset's level / brings it back, over 0.25 s.
    void FadeInLowpass(bool noSync = false);
    void FadeOutLowpass(bool noSync = false);
    // Shows the illustration on the jacket frame (square or wide) and the background.
    void ChangeIllustration(std::shared_ptr<Corvik::Images::Veximg> illustration,
                            std::shared_ptr<Corvik::Images::Veximg> background);
    // Selects a random row weighted by the player's Reality (not the selected one).
    void RandomSong();
    void RefreshChapterTitle();
    // The enter fade of the screen; it ends with IsInSongList set.
    void ShowSongList();
    void ShowPanels();
    void HidePanels();
    // To the main menu / to the chapter carousel (a second request during the fade is ignored).
    void Back();
    void OpenChapterList();
    void OpenRankingView();
    void OpenSettings();
    Engine::CancellationToken GetAudioCTS() const { return preview_.Token(); }
    SongListPreview& Preview() { return preview_; }
    bool Exiting() const { return exiting_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Fade { None, Enter, Back, ChapterList };
    void StartVolumeFade(float target);
    float PresetVolume() const;
    void FinishFade();
    void ApplyArtFade(float progress);

    SongListPreview preview_;
    Fade fade_ = Fade::None;
    float fadeElapsed_ = 0;
    bool exiting_ = false;
    float volumeFrom_ = 0, volumeTo_ = 0, volumeElapsed_ = FadeSeconds;
    bool volumeFading_ = false;
    float tipElapsed_ = TipSeconds;
    // The artwork change: the new jacket fades in and the background brightens to RGB(58, 58, 58).
    float artElapsed_ = ArtSeconds;
    Engine::Image* fadingFrame_ = nullptr;
    std::shared_ptr<Corvik::Images::Veximg> lastBackground_, lastIllustration_;
};

// On a jacket: wheel and drags move the song list (as if they were on it); a tap that ends no
// drag raises OnClick.
class SongListJacketUIEventMapper : public Engine::Behaviour,
                                    public Engine::IBeginDragHandler,
                                    public Engine::IDragHandler,
                                    public Engine::IEndDragHandler,
                                    public Engine::IScrollHandler,
                                    public Engine::IPointerClickHandler {
public:
    Engine::Event<>& OnClick() { return onClick_; }
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

private:
    Engine::Event<> onClick_;
};

// The screen's clock: the local time "HH:mm", written only when it changes.
class TimeUpdate : public Engine::Behaviour {
public:
    Engine::Label* Text = nullptr;
    static std::string Format(std::time_t time);

protected:
    void Update() override;
};

// The quit button: ends the game with exit code 0.
struct LeaveGame {
    static void QuitGame();
};

} // namespace SongList
