// Ranking save chooser: the summary of a save (PlayerFileDescription) and the dialog in which the
// player keeps either the save on this device or the online one (PlayerFileChoiceUI).
#pragma once

#include "src/Integration/CirrovaModels.h"
#include "src/Model/PlayerFileModel.h"
#include "src/Quenta/UI/ManagedUI.h"
#include "src/Tweska/Core/VexListViewItem.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace Engine
namespace Tweska::Core {
class VexListView;
}

namespace Ranking {

// The summary of a save as the cloud save carries it.
struct PlayerFileDescription : Integration::PlayerFileDescription {
    static PlayerFileDescription CreateDescription(const Model::PlayerFileModel& save);
};

enum class PlayerFileChoice : std::int32_t { None = 0, Local = 1, Remote = 2 };

// One grade row of a summary card.
class GradeStatsItem final : public Tweska::Core::VexListViewItem {
public:
    struct StatInfo {
        Util::GameRules::SummaryLevel Grade = Util::GameRules::SummaryLevel::F;
        std::int32_t Count = 0;
    };
    Engine::Image* Icon = nullptr;
    Engine::Label* Count = nullptr;
    void OnSelect(Engine::PointerEventData*) override {}
    void UpdateAppearance() override;
};

// One summary card.
class PlayerFilePreview final : public Engine::Behaviour {
public:
    Engine::Label *Date = nullptr, *Reality = nullptr, *RhythmOfRain = nullptr, *AllPerfect = nullptr,
                  *FullCombo = nullptr;
    Tweska::Core::VexListView* GradeListView = nullptr;
    // Fills the card; a negative Reality shows "--".
    void UpdateAppearance(const PlayerFileDescription& description, const std::string& dateText, double reality);
};

struct PlayerFileChoiceParameter {
    PlayerFileDescription LocalDescription;
    PlayerFileDescription RemoteDescription;
    double LocalReality = -1;  // negative: unknown
    double RemoteReality = -1;
};

// Shows the two saves side by side and returns the one the player keeps (None: neither).
class PlayerFileChoiceUI final : public Quenta::ManagedUI<PlayerFileChoiceUI, PlayerFileChoiceParameter, PlayerFileChoice> {
public:
    using Parameter = PlayerFileChoiceParameter;
    static constexpr const char* TemplatePath = "UI/PlayerFileChoiceUI";
    // Registers the dialog's template (once).
    static void RegisterTemplate();

    PlayerFilePreview *Local = nullptr, *Remote = nullptr;
    Engine::RectTransform *LocalRect = nullptr, *RemoteRect = nullptr;
    Engine::CanvasGroup *LocalSave = nullptr, *RemoteSave = nullptr, *UIGroup = nullptr;
    Engine::GameObject *LocalConfirmBtn = nullptr, *RemoteConfirmBtn = nullptr;
    Engine::GameObject *LocalDanger = nullptr, *RemoteDanger = nullptr, *Title = nullptr;
    Engine::Image *LocalSafeMask = nullptr, *RemoteSafeMask = nullptr, *LocalDangerMask = nullptr,
                  *RemoteDangerMask = nullptr;

    PlayerFileChoice CurrentChoice() const { return currentChoice_; }
    bool Prepared() const { return prepared_; }
    void SwitchToLocal() { SwitchChoice(PlayerFileChoice::Local); }
    void SwitchToRemote() { SwitchChoice(PlayerFileChoice::Remote); }
    void ConfirmChoice() { Close(currentChoice_); }
    void Quit() { Close(PlayerFileChoice::None); }

protected:
    void Begin() override {}
    void AboutToClose() override {}
    void AboutToOpen(PlayerFileChoiceParameter parameter) override;
    void Update() override;

private:
    void SwitchChoice(PlayerFileChoice choice);
    void ApplyState(float progress);
    PlayerFileChoice currentChoice_ = PlayerFileChoice::None;
    bool prepared_ = false;
    float opening_ = -1; // seconds into the opening animation; below 0: not opening
    float switching_ = -1;
    // The cards' offsets (y) at the start of a switch and at its end.
    float localFrom_ = 0, remoteFrom_ = 0, localTo_ = 0, remoteTo_ = 0;
    float localOffset_ = 0, remoteOffset_ = 0;
};

} // namespace Ranking
