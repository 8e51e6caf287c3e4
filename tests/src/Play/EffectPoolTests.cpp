// A theme's own Exact effects: found by their templates, pooled beside the standard ones, chosen for
// Exact (and unsplit Perfect) judgements, recycled on a retry and released with the pools.
#include "src/Play/EffectPools.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/HitObject.h"
#include "src/Quenta/Pooling/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Common::Model::Theme;
using Judgements::HitEffects;
using Play::EffectPools;

// Marks the instances of the test theme's effects.
class SkinMark final : public Engine::Behaviour {};

void RegisterSkinTemplate(const std::string& name) {
    Engine::Templates::Register(name, [](Engine::GameObject& root) {
        auto* poolable = root.AddComponent<Quenta::PoolableObject>();
        auto* sparks = root.AddComponent<Engine::ParticleSystem>();
        root.AddComponent<SkinMark>();
        poolable->MainComponent = sparks;
        poolable->Components = {sparks};
    });
}

class EffectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        // SuperStructure (2) has both effects, SkyIsland (4) only the hold one.
        RegisterSkinTemplate("Perfect+Sparkle_Skin2");
        RegisterSkinTemplate("Perfect+_Hold_Skin2");
        RegisterSkinTemplate("Perfect+_Hold_Skin4");
        EffectPools::RegisterAnimations();
    }
    void TearDown() override {
        EffectPools::DisposeResources();
        Charts::GameSettings::DiffRealNormalPerfect = false;
        Engine::Application::Shutdown();
    }
    static bool Registered(HitEffects key) { return Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(key)); }
};

TEST_F(EffectPoolTest, AThemeWithItsOwnExactEffectsPoolsThemAndExactHitsUseThem) {
    EXPECT_EQ(EffectPools::TemplateOf(HitEffects::CustomSparkle, Theme::SuperStructure), "Perfect+Sparkle_Skin2");
    EXPECT_EQ(EffectPools::TemplateOf(HitEffects::CustomHold, Theme::SuperStructure), "Perfect+_Hold_Skin2");

    // The content pack's themes have none: no custom pools.
    EXPECT_FALSE(EffectPools::PrepareAnimations(Theme::Dark));
    EXPECT_FALSE(Registered(HitEffects::CustomSparkle));
    EXPECT_FALSE(Registered(HitEffects::CustomHold));

    ASSERT_TRUE(EffectPools::PrepareAnimations(Theme::SuperStructure));
    for (const HitEffects key : {HitEffects::CustomSparkle, HitEffects::CustomHold}) {
        auto* entity = Quenta::ObjectPool::Request(key);
        EXPECT_NE(entity->SceneObject->GetComponent<SkinMark>(), nullptr) << static_cast<int>(key);
        EXPECT_TRUE(entity->PoolableController->Using());
    }
    // The standard Exact effects are not the theme's.
    EXPECT_EQ(Quenta::ObjectPool::Request(HitEffects::ExactSparkle)->SceneObject->GetComponent<SkinMark>(), nullptr);

    // Which effect a judgement takes with the theme's effects on.
    GamePlay::TapController tap;
    GamePlay::FractureController fracture;
    using Kind = GamePlay::IJudgeFeedback::AnimationKind;
    using Level = GamePlay::JudgeLevel;
    struct Case {
        const GamePlay::HitObject& Note;
        Level Judged;
        Kind Shown;
        bool Distinct;
        HitEffects Expected;
    };
    const Case cases[] = {
        {tap, Level::Exact, Kind::Sparkle, false, HitEffects::CustomSparkle},
        {tap, Level::Exact, Kind::Hold, false, HitEffects::CustomHold},
        {tap, Level::Perfect, Kind::Sparkle, false, HitEffects::CustomSparkle},
        {tap, Level::Perfect, Kind::Sparkle, true, HitEffects::PerfectSparkle},
        {tap, Level::Good, Kind::Sparkle, false, HitEffects::GreatSparkle},
        {fracture, Level::Exact, Kind::Fracture, false, HitEffects::FracturePass},
    };
    for (const Case& c : cases) {
        Charts::GameSettings::DiffRealNormalPerfect = c.Distinct;
        const auto key = Judgements::PlayFeedback::EffectKey(c.Note, c.Judged, c.Shown, true);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, c.Expected) << static_cast<int>(c.Judged) << " distinct " << c.Distinct;
    }

    // A retry gives the theme's live effects back too; the pools go with the others.
    EffectPools::RecycleAllAnimations(true);
    for (const HitEffects key : {HitEffects::CustomSparkle, HitEffects::CustomHold}) {
        for (const auto& entity : Quenta::ObjectPool::Context(Quenta::EnumIdentifier::Wrap(key)).AllObjects()) {
            EXPECT_FALSE(entity->PoolableController->Using()) << static_cast<int>(key);
        }
    }
    EffectPools::DisposeResources();
    EXPECT_FALSE(Registered(HitEffects::CustomSparkle));
    EXPECT_FALSE(Registered(HitEffects::CustomHold));
    EXPECT_FALSE(Registered(HitEffects::ExactSparkle));
}

TEST_F(EffectPoolTest, ALaterThemeReplacesTheCustomPoolsAndAHalfSkinFailsLoudly) {
    ASSERT_TRUE(EffectPools::PrepareAnimations(Theme::SuperStructure));
    // A play under a theme without effects drops the earlier theme's pools.
    EXPECT_FALSE(EffectPools::PrepareAnimations(Theme::Light));
    EXPECT_FALSE(Registered(HitEffects::CustomSparkle));
    // A hold effect without its sparkle is a broken skin: the pool's error, not a silent fallback.
    EXPECT_ANY_THROW(EffectPools::PrepareAnimations(Theme::SkyIsland));
}

} // namespace
