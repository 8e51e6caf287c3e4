// Modifiers::Panel::ModifierView: the modifier panel of the song-selection screen: opening and
// closing, the title with the count of modifiers on, the notice when the selected chart forbids a
// modifier that is on, and the forbidden set of that chart.
#pragma once

#include "src/Common/Components/CirclePositionAdapter.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Modifiers/Panel/AnomaliesProvider.h"
#include "src/Tweska/Core/VexInstantAnimator.h"
#include "src/Tweska/Core/VexStateAnimator.h"

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
class Transform;
} // namespace Engine

namespace Modifiers::Panel {

// What the panel needs of the song-selection screen. Every hook may be left empty.
struct SongListLink {
    using Chart = General::Catalogue::BeatmapObject::DifficultyObject;
    // The controller's current chart (null: none selected).
    std::function<const Chart*()> CurrentChart;
    // The song list's refresher check, run after a toggle.
    std::function<void()> RefreshSongList;
    // Shows or hides the song-selection view's canvases (hidden while the panel covers them).
    std::function<void(bool)> SetCanvasesActive;
    // Plays the song list's enter animation after the panel closed.
    std::function<void()> ShowSongList;
    // Dims the preview music while the panel is open, and restores it.
    std::function<void()> FadeInLowpass;
    std::function<void()> FadeOutLowpass;
};

class ModifierView final : public Engine::Behaviour {
public:
    enum class UIState : std::int32_t { Default = 0, SweetDream = 1 };
    using SongListLinkChart = SongListLink::Chart;

    // The circle-position components of a group of toggles.
    struct CirclePositionAdapterCollection {
        std::vector<Common::Components::CirclePositionAdapter*> Items;
    };

    // The panel that woke last (null when none lives).
    static ModifierView* Instance();
    static SongListLink& SongList();

    // Builds the panel, closed, under parent (a 1920 × 1080 canvas) and wakes it.
    static ModifierView* Create(Engine::Transform* parent);
    // The song list's button that opens the panel living then (Instance), captioned "Modifiers"
    // with the number of modifiers on; 260 × 64 under parent.
    static Engine::Button* CreateOpenButton(Engine::Transform* parent);

    // The selection changed: asks the chart-to-anomaly table for the chart's provider (none for no
    // chart) and recomputes the forbidden set. What the song-list controller calls on every
    // selection. Does nothing without a panel.
    static void OnChartSelected(const General::Catalogue::BeatmapObject::DifficultyObject* chart);
    // Whether the current chart forbids the modifier (false without a panel or before the first
    // computation). The start of play asks it for SweetDream.
    static bool IsForbidden(Modifier modifier);

    // Some modifier that is on is forbidden for the current chart.
    bool HasForbiddenMod = false;
    // The modifiers forbidden for the current chart: none before the first
    // UpdateModForbiddenStatus, then a possibly empty list.
    std::optional<std::vector<Modifier>> ForbiddenModeList;
    std::shared_ptr<IAnomaliesProvider> CurrentAnomaliesProvider;

    // Scene references.
    Engine::GameObject* Canvas = nullptr;
    Engine::Image* Panel = nullptr;
    Engine::Image* Ripple = nullptr;
    Engine::Image* TopShadow = nullptr;
    Engine::Image* RightShadow = nullptr;
    Engine::Image* BackBtn = nullptr;
    Engine::Label* Title1 = nullptr;
    Engine::Label* Title2 = nullptr;
    Engine::Label* NoModText = nullptr;
    Engine::Label* BanText = nullptr;
    Engine::Image* BlackPanel = nullptr;
    Engine::Image* BanTipContainer = nullptr;
    std::string DetailItemTemplate;
    Engine::GameObject* ModOnBar = nullptr;
    Engine::GameObject* ForbiddenIcon = nullptr;
    Engine::GameObject* BlowingLeaves = nullptr;
    Engine::Transform* ModDetailContainer = nullptr;
    std::vector<CirclePositionAdapterCollection> IconGroup;
    std::vector<CirclePositionAdapterCollection> SweetDreamIconGroup;

    void Show();
    void Hide();
    // Recomputes ForbiddenModeList and HasForbiddenMod from CurrentAnomaliesProvider.
    void UpdateModForbiddenStatus();
    void DoUIStateTransition(UIState state);
    void SetUIState(UIState state);
    void InitializeIconUIStates();

    bool Transiting() const { return transiting; }
    const Tweska::Core::VexStateAnimator& UIStateAnimator() const { return uiStateAnimator; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildSequences();
    void FadeNoModText(float duration, float delay);
    void AnimateBanTip(bool forbidden);

    int lstCount = -1;
    int lstBanCount = -1;
    bool lstBan = false;
    bool transiting = false;
    Tweska::Core::VexInstantAnimator showAnimator;
    Tweska::Core::VexInstantAnimator hideAnimator;
    Tweska::Core::VexInstantAnimator noModAnimator;
    Tweska::Core::VexInstantAnimator banAnimator;
    Tweska::Core::VexStateAnimator uiStateAnimator;
};

} // namespace Modifiers::Panel
