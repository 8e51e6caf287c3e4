// Ranking::RealityView: the player card — name, Reality on its bar, the star of the hardest chart
// played perfectly, the unread badge — or, during a replay, the replayed player's name and the
// playback word; with the fetch of the Reality the online service knows.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Ranking/Screens/RealityCard.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Label;
class Transform;
} // namespace Engine

namespace Ranking {

class RealityView final : public Engine::Behaviour {
public:
    enum class Type : std::int32_t { Default = 0, PlayBackAvatar = 1 };

    static inline RealityView* Instance = nullptr;
    // The last value the online service sent; none until one arrived.
    static inline std::optional<double> CachedCloudReality;
    // Present while an online fetch runs.
    static inline std::shared_ptr<Engine::CancellationTokenSource> FetchTokenSource;
    static inline std::int32_t UnreadCount = 0;
    // Counts the unread story episodes and tips; none: nothing is unread (this game has no story
    // catalogue yet).
    static inline std::function<std::int32_t()> UnreadSource;

    // A card under parent, built from its own parts.
    static RealityView* Create(Engine::Transform* parent);

    Engine::Label* UserName = nullptr;
    Engine::Label* Reality = nullptr;
    Engine::Image* RealityBar = nullptr;
    Engine::Image* Star = nullptr;
    Engine::GameObject* UnreadIcon = nullptr;
    Engine::GameObject* Loading = nullptr;
    // The two bar looks and the three star grades.
    Engine::Color NormalRlt{0.45f, 0.55f, 0.85f, 1};
    Engine::Color V3Rlt{0.95f, 0.75f, 0.3f, 1};
    Engine::Color StarColors[3] = {{0.8f, 0.55f, 0.35f, 1}, {0.85f, 0.87f, 0.92f, 1}, {1.0f, 0.85f, 0.3f, 1}};

    Type ViewType() const { return viewType_; }
    const RealityCardLook& Look() const { return look_; }
    void UpdateAppearance();
    void SetAsPlayBackAvatar(const Corvik::Storage::Model::ScoreModel& score);
    static void RefreshUnreadCount();
    // Asks the online service for the player's Reality (signed in only); the card shows it when
    // it is above the local value. A failure is logged and the loading look ends.
    void FetchCloudReality();
    static void UpdateUserName();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Fetch(std::shared_ptr<Engine::CancellationTokenSource> source);
    Type viewType_ = Type::Default;
    std::string playBackNick_;
    RealityCardLook look_;
    Engine::ScopedSubscription replaced_, renamed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Ranking
