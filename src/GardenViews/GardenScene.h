// GardenViews: the "Garden" scene. GardenView loads the garden (level, droplets, pots, the level
// upgrades) and keeps the state the other parts read; GardenPotView is one pot slot (its status
// once per second, its operations); GardenPotDetailView the pot detail panel; GardenUISwitcher
// moves between the garden page and the reward page; GardenLevelGiftItem is one level's row of
// gifts with its level-up; GardenTagStatusBar counts the player's items by tag.
#pragma once

#include "src/Garden/GardenPotState.h"
#include "src/Integration/CirrovaGardenModels.h"
#include "src/Inventory/Inventory.h"

#include "engine/core/Component.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class Transform;
} // namespace Engine

namespace GardenViews {

class GardenPotDetailView;
class GardenLevelGiftItem;

class GardenView final : public Engine::Behaviour {
public:
    static constexpr const char* SceneName = "Garden";

    // Shared by every garden component, kept across scene loads.
    static inline std::uint32_t CurrentLevel = 0;
    static inline std::map<std::uint32_t, Integration::GameGardenUpgrade> PotActivateData;
    static inline double CurrentDropletCount = 0;
    // The garden view of the loaded scene, or none.
    static GardenView* Instance() { return instance_; }

    bool Avaliable = false;
    Engine::GameObject* InputBlockLayer = nullptr;
    Engine::Label* LevelText = nullptr;
    Engine::Label* RewardUILevelText = nullptr;
    Engine::Label* DropletText = nullptr;
    Engine::Transform* UpgradeList = nullptr;
    std::vector<GardenLevelGiftItem*> UpgradeRows;

    void UpdateUpgradeList();
    Engine::Task<> UpdateGarden(Engine::CancellationToken token);
    Engine::Task<> RefreshGardenProperties(Engine::CancellationToken token);
    bool TryToPlantAuto(std::uint32_t plantID);
    void OpenInventory();
    // The garden's input blocker, switched on while an operation runs.
    void SetBlocked(bool on);

    // The item catalogue from the service, built once per run (the catalogue the start-up got
    // from the service is used when it is there).
    static Engine::Task<> EnsureCatalogue();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> UpdateUpgradeListInternal();
    Engine::Task<> AutoPlant(std::int32_t index, std::string target, Engine::CancellationToken token);
    static inline GardenView* instance_ = nullptr;
    Engine::CancellationTokenSource updateGardenToken_;
};

class GardenPotView final : public Engine::Behaviour {
public:
    struct OperationContext {
        std::optional<std::string> TargetPlant;
    };

    std::int32_t Index = 0;
    Engine::Image* Flower = nullptr;
    Engine::Image* StatusBar = nullptr;
    Engine::Image* Pot = nullptr;
    Engine::GameObject* NotActivated = nullptr;
    Engine::Label* StatusText = nullptr;

    // Every live pot view in waking order, and by index.
    static std::vector<GardenPotView*>& PotViews();
    static std::map<std::int32_t, GardenPotView*>& PotMap();
    static constexpr float REFRESH_INTERVAL = 1.0f;

    const std::optional<Integration::GameGardenPotJson>& PotInfo() const { return state_.PotInfo(); }
    Integration::PotStatus Status() const { return state_.Status(); }
    const std::optional<Inventory::PlantData>& Plant() const { return plantData_; }
    const Inventory::ItemModel& ItemModel() const { return itemModel_; }

    void SetPotInfo(const Integration::GameGardenPotJson& pot);
    void UpdateAppearance();
    void OnClick();
    void ClickOperate();
    Engine::Task<> OnOperate(Engine::CancellationToken token, std::optional<OperationContext> context);
    Engine::Task<> RemovePlant(Engine::CancellationToken token);
    void UpdateNotifications();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Operate(Engine::CancellationToken token, std::optional<OperationContext> context);
    Garden::GardenPotState state_{0};
    std::optional<Inventory::PlantData> plantData_;
    Inventory::ItemModel itemModel_;
    std::string lstFlowerSprite_;
    double refreshTick_ = 0;
    Engine::CancellationTokenSource loadingTokenSource_;
};

class GardenPotDetailView final : public Engine::Behaviour {
public:
    static GardenPotDetailView* Instance() { return instance_; }

    Engine::Image* ItemPreview = nullptr;
    Engine::Label* Title = nullptr;
    Engine::Label* SubTitle = nullptr;
    Engine::Label* ButtonTitle = nullptr;
    Engine::Label* IndexText = nullptr;
    Engine::Label* DropletConsumeText = nullptr;
    Engine::Label* WaterWaitText = nullptr;
    Engine::GameObject* Button = nullptr;
    Engine::GameObject* RemoveBtn = nullptr;
    Engine::GameObject* DropletConsumeTip = nullptr;
    Engine::GameObject* WaterEffect = nullptr;
    Engine::GameObject* DefaultPage = nullptr;
    Engine::GameObject* LoadingPage = nullptr;
    GardenPotView* PotView = nullptr;

    void Show(GardenPotView* potView);
    void UpdateAppearance();
    void UpdateText();
    void Operate();
    void RemovePlant();
    void Close();
    void SetWaiting();
    void SetAvaliable();
    void ShowWaterEffect();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline GardenPotDetailView* instance_ = nullptr;
    Integration::PotStatus lstStatus_ = Integration::PotStatus::Empty;
    std::optional<Integration::GameGardenPotJson> lstPotInfo_;
    float updateTick_ = 0;
    float waterEffectTime_ = 0;
};

class GardenUISwitcher final : public Engine::Behaviour {
public:
    enum class Page : std::int32_t { Default = 0, Reward = 1 };
    static GardenUISwitcher* Instance() { return instance_; }

    Engine::CanvasGroup* Page1 = nullptr;
    Engine::CanvasGroup* Page2 = nullptr;

    Page GetCurrentPage() const { return page_; }
    void GoToDefaultPage();
    void GoToRewardPage(std::int32_t rewardLevel);
    void JumpToReward(std::int32_t rewardLevel);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline GardenUISwitcher* instance_ = nullptr;
    Page page_ = Page::Default;
    bool switching_ = false;
    float progress_ = 1;
};

class GardenLevelGiftItem final : public Engine::Behaviour {
public:
    Engine::Transform* GiftList = nullptr;
    Engine::Label* Level = nullptr;
    Engine::Button* Button = nullptr;

    const Integration::GameGardenUpgrade& UpgradeData() const { return upgradeData_; }
    void Bind(const Integration::GameGardenUpgrade& upgrade);
    void UpdateUnlockBtnState();
    void OperateUpgrade();
    Engine::Task<> OperateUpgrade(Engine::CancellationToken token);

protected:
    void Update() override;

private:
    Integration::GameGardenUpgrade upgradeData_;
    bool bound_ = false;
    std::uint32_t lstLevel_ = 0;
};

class GardenTagStatusBar final : public Engine::Behaviour {
public:
    struct TagStatusBar {
        std::string Tag;
        Engine::Label* Text = nullptr;
    };
    std::vector<TagStatusBar> TagStatusBars;

    Engine::Task<> Refresh(Engine::CancellationToken token);
    std::int32_t GetTagCount(const std::string& tagName) const;
    // The counts of the configured tags over the player's items (visible entries, count above 0).
    static std::map<std::string, std::int32_t> CountTags(const std::vector<std::string>& tags,
                                                         const std::vector<Inventory::Item>& items);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::map<std::string, std::int32_t> tagCounts_;
    Engine::CancellationTokenSource refreshToken_;
};

// The marker on the way into the garden: shown when a pot can be watered or harvested. Looks once,
// when it wakes; without a sign-in it stays hidden.
class GardenStatusNotify final : public Engine::Behaviour {
public:
    Engine::GameObject* NotifyObj = nullptr;
    // Whether any activated, planted pot of the record needs an action at the instant.
    static bool AnyPotNeedsAction(const Integration::GameGarden& pots, std::chrono::system_clock::time_point now);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::CancellationTokenSource loadingTokenSource_;
};

// Puts the marker on a button (the main menu's way into the garden).
void AddGardenStatusNotify(Engine::GameObject* button);

// Registers the "Garden" scene.
void RegisterGardenScene();

} // namespace GardenViews
