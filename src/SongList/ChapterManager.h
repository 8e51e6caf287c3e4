// SongList chapter carousel: ChapterItemData (one card), ChapterManager (the cards and the chapter
// the next switch to the song list opens), ChapterView (the carousel's screen) and ChapterListItem
// (one card; a second tap enters its chapter).
#pragma once

#include "engine/core/Component.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Tweska/Core/VexListViewItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
} // namespace Engine
namespace Tweska::Core {
class VexListView;
}

namespace SongList {

struct ChapterItemData {
    enum class SpecialAction : std::int32_t { None = 0, RainWorld = 1 };
    std::shared_ptr<General::Catalogue::ChapterData> Data;
    std::string Title;
    std::string SubTitle;
    std::shared_ptr<GameLock::GameLockConfigGroup> LockConfig;
    std::shared_ptr<GameLock::GameLockConfigGroup> EnterConfig;
    bool ReverseLockResult = false;
    // The card's two pictures: unlit (the other cards) and lit (the selected card).
    std::shared_ptr<Engine::Sprite> Shadow, Light;
    SpecialAction Action = SpecialAction::None;

    // Whether the card is listed: LockConfig met, or not met for a reversed card.
    bool IsListed() const;
    bool CanEnter() const;
};

class ChapterManager : public Engine::Behaviour {
public:
    static inline ChapterManager* Instance = nullptr;
    std::vector<ChapterItemData> Data;
    Tweska::Core::VexListView* ListView = nullptr;
    std::shared_ptr<General::Catalogue::ChapterData> WillLoadChapterData;
    std::shared_ptr<General::Catalogue::ChapterData> AllSongs;

    // The cards of the catalogue's chapters, with the pack's pictures of each ("Chapters/<id>/Light"
    // and ".../Shadow"; a chapter without its own takes the all-songs card's).
    static std::vector<ChapterItemData> CatalogueCards();
    // The chapter of the save's LastSelectChapterID among the cards, else AllSongs.
    std::shared_ptr<General::Catalogue::ChapterData> GetCurrentSelectChapterData() const;
    // Fills the carousel with the listed cards.
    void FillList();
    void LoadChapter(std::shared_ptr<General::Catalogue::ChapterData> data);
    void LoadAllSongs();
    void RecordSelection(const ChapterItemData& data);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class ChapterView : public Engine::Behaviour {
public:
    static inline ChapterView* Instance = nullptr;
    std::vector<Engine::GameObject*> Canvases;
    Engine::Label* Progress = nullptr;
    // The current difficulty's tab picture over its glow, beside the progress.
    Engine::Image* Icon = nullptr;
    Engine::Image* IconBack = nullptr;
    // The black cover over the carousel (inside Canvases).
    Engine::Image* BlackPanel = nullptr;
    // The cover's fades take half a second (quadratic ease-in).
    static constexpr float FadeSeconds = 0.5f;
    // Opens the carousel: selects the saved chapter's card on the first opening; the black cover
    // fades from opaque to clear.
    void Show();
    // Leaves the carousel for the song list of ChapterManager's WillLoadChapterData once the
    // black cover has faded in; ignored while a switch runs.
    void BeginSongListView();
    // A switch to the song list is running (its fade included).
    bool Loading() const { return loading_; }
    // Cards are 360 wide, 40 apart: one card every 400 units.
    static constexpr float CardSpacing = 40;
    static constexpr float CardStep = 400;
    // The carousel position that puts card index at the middle of a view that wide.
    static float CenterPosition(int index, float viewWidth);
    void SlideToCenter(bool transition);
    void SlideToItem(int index, bool transition);
    void UpdateAppearance(const ChapterItemData& data);
    // "cleared/total", "full combo/total", "all perfect/total" of the chapter at the current difficulty.
    static std::string ProgressText(const General::Catalogue::ChapterData& data, const std::string& difficulty);
    // The card a horizontal wheel step x leads to: the previous one for x > 0, else the next,
    // wrapped around count cards.
    static int WheelTarget(int selected, int count, float x);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Fade { None, Enter, Exit };
    // The end of the exit fade: the song list of the chapter replaces the carousel.
    void FinishSongListSwitch();

    bool loading_ = false;
    bool firstOpen_ = true;
    Fade fade_ = Fade::None;
    float fadeElapsed_ = 0;
};

class ChapterListItem : public Tweska::Core::VexListViewItem {
public:
    // The card the carousel travels to after a tap or a wheel step; -1 while it drifts.
    static inline int LockIndex = -1;
    // Whether the card at pos (0.5 at the centre) is inside the window where it takes the selection.
    static bool InCenterWindow(float pos) { return pos >= 0.44f && pos <= 0.56f; }
    // The sideways offset of a card's body at pos (toward the centre), for spaceFactor 1.
    static float BodyOffset(float pos, float spaceFactor);
    Engine::RectTransform* Body = nullptr;
    // The lit picture fills the card; the unlit one is twice the card's size, scaled down to the
    // card at the centre and to half of it at the ends.
    Engine::Image* Light = nullptr;
    Engine::Image* Shadow = nullptr;
    float SpaceFactor = 1;
    Tweska::Core::VexStateParameters ConfigDefaultState() override;
    Tweska::Core::VexStateParameters ConfigSelectedState() override;
    void AdjustAppearance(float pos) override;
    static constexpr const char* Template = "SongList/ChapterListItem";
    static constexpr float Width = 360;
    static constexpr float Height = 480;
    static void RegisterTemplate();
    Engine::Label* Title = nullptr;
    Engine::Label* SubTitle = nullptr;
    Engine::Image* LockIcon = nullptr;

    // The rain-world card's start: until the save holds the mark, its second tap plays the chart
    // directly behind its own loading screen instead of opening the chapter.
    static constexpr const char* RainWorldMark = "RainWorld";
    static constexpr const char* RainWorldChart = "606be389-ad01-41e3-a1ba-e7b355d16948";
    static constexpr const char* RainWorldPreviousScene = "MainScene";
    static constexpr const char* RainWorldLoading = "VeziZodarUdevedi";
    static constexpr float RainWorldStay = 3.5f;
    static constexpr const char* RainWorldSound = "rainworld_start";

    void OnSelect(Engine::PointerEventData* pointerEvent) override;
    void UpdateAppearance() override;
};

} // namespace SongList
