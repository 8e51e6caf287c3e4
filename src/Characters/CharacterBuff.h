// Characters: buffs (timed or stacked states of a skill) and the buff column that shows them
// beside the play field. The column's views are plain records from a pool; the play scene's view
// draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Characters {

class CharacterDriverBase;
class CharacterBuff;

inline constexpr float Endless = std::numeric_limits<float>::max();

// One pooled view of the buff column.
struct CharacterBuffView {
    // World position of the view (x negated under the Mirror modifier).
    float X = 0, Y = 0;
    float ScaleX = 0.33f;
    std::string Icon;
    bool IsDeBuff = false;
    bool BarShown = false;
    float FillWidth = 1.0f;
    float BarWidth = 1.0f;
    bool StackShown = false;
    std::int32_t Stack = 0;
    // Seconds since the view was handed out (show animation) and since its hide began.
    float ShownFor = 0;
    bool Hiding = false;
    float HiddenFor = 0;
    bool Active = false;
    // Counts each hand-out, so a stale reference can tell the view has been reused.
    std::uint32_t Generation = 0;

    void UpdateStackCount(std::int32_t count);
    void PlayHideAnimation();
};

class CharacterBuff {
public:
    std::string Icon;
    float Duration = 0;
    float CD = 0;
    std::int32_t MaxStack = 0;
    std::int32_t CurrentStack = 0;
    bool IsDeBuff = false;
    bool IsVisible = true;
    CharacterDriverBase* Character = nullptr;
    std::function<CharacterBuffView*(CharacterBuff&)> TriggerHandler;
    CharacterBuffView* bindView = nullptr;
    float cdTick = 0;
    float durationTick = 0;

    bool TryTrigger();
    bool IsTriggering() const { return durationTick > 0; }
    float GetDurationProgress() const { return durationTick / Duration; }
    void GainStack(std::int32_t count);
    void LoseStack(std::int32_t count);
    void ResetDuration() { durationTick = Duration; }
    void ExtendDuration(float extend);
    void StopTriggering();
    void Reset();
    void Tick(float deltaTime);
};

class CharacterBuffManager {
public:
    static constexpr float REMOVAL_ANI_DURATION = 0.3f;
    static constexpr float MomentarySeconds = 1.5f;
    static constexpr float Spacing = 1.5f;
    static constexpr std::size_t PoolMinimum = 10;

    struct BuffView {
        CharacterBuffView* View = nullptr;
        CharacterBuff* Buff = nullptr;
        bool IsRemoving = false;
        float RemovingTick = 0;
    };

    CharacterBuffManager(float baseX, float baseY, float fillWidth = 1.0f);
    ~CharacterBuffManager();
    CharacterBuffManager(const CharacterBuffManager&) = delete;
    CharacterBuffManager& operator=(const CharacterBuffManager&) = delete;

    CharacterBuff& Create(CharacterDriverBase* chara, const std::string& icon, float duration, float cd, bool isDeBuff);
    CharacterBuff& CreateStack(CharacterDriverBase* chara, const std::string& icon, std::int32_t maxStack, bool isDeBuff);
    CharacterBuffView* OnBuffTriggered(CharacterBuff& buff);
    // One frame: buffs tick while the song plays; the column is laid out.
    void Tick(float deltaTime, bool songPlaying, bool playEnded);
    void Reset();
    void ResetCharacterBuff(const CharacterDriverBase* chara);
    void ClearBuffViews();
    void Dispose();

    const std::vector<BuffView>& Views() const { return views_; }
    const std::vector<std::unique_ptr<CharacterBuff>>& Buffs() const { return buffs_; }
    float LastY() const { return lastY_; }
    float BaseX() const { return baseX_; }
    float BaseY() const { return baseY_; }
    std::size_t PoolSize() const { return pool_.size(); }

private:
    CharacterBuffView* Request();
    void Release(CharacterBuffView* view);
    void ReleaseAllViews();

    float baseX_, baseY_, fillWidth_;
    float lastY_;
    std::vector<BuffView> views_;
    std::vector<std::unique_ptr<CharacterBuff>> buffs_;
    std::vector<std::unique_ptr<CharacterBuffView>> pool_;
    bool disposed_ = false;
};

} // namespace Characters
