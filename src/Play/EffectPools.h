// Play::EffectPools: the object pools of the hit effects and the early/late ball, and the templates they copy.
#pragma once

#include "src/Common/Model/Theme.h"
#include "src/Judgements/PlayFeedback.h"

#include <array>
#include <string>

namespace Play {

// The ball's pool key.
enum class UIElement : std::int32_t { EarlyLateBall = 0 };

// The hit effects are pooled copies of templates: "EmptyHit", "FracturePass", "FractureExplode",
// "EarlyLateBall", and per level name L of LevelNames "<L>Sparkle" and "<L>_Hold", with
// "GoodSparkle" and "Good_Hold". A sparkle is a burst (a white flash, a ring of the level's colour
// that widens and fades, and star-shaped sparks flying out) that returns itself after its life; a
// hold effect adds a glow round the note and stays, sparking, until the held note lets it go; a
// fracture pass or explosion is a wider burst; the ball is a small glowing star. The pictures are
// the pack's "Sprites/Effects/Flash", "Sprites/Effects/Ring" and "Sprites/Notes/Hold/Glow".
struct EffectPools {
    static constexpr std::array<const char*, 4> LevelNames = {"Perfect+", "Perfect", "Great", "Bad"};
    // Seconds a sparkle, a fracture burst and a ball live before they return to their pools.
    static constexpr float SparkleSeconds = 0.6f;
    static constexpr float BallSeconds = 0.5f;

    // The template of a pool key; the custom Exact effects are those of a theme:
    // "Perfect+Sparkle_Skin<n>" and "Perfect+_Hold_Skin<n>" with n the theme's number.
    static std::string TemplateOf(Judgements::HitEffects key, Common::Model::Theme theme = Common::Model::Theme::Dark);
    // The Exact effects of the visited themes that a special chart pools by itself:
    // "resources:///Perfect+Sparkle_Skin<n>" and "resources:///Perfect+_Hold_Skin<n>" for the
    // themes SuperStructure, BioEngineering and SkyIsland, each in the theme's colour. Once per
    // process; registers no pool.
    static void RegisterThemeSkinTemplates();
    static std::string ThemeSkinTemplate(Common::Model::Theme theme, bool hold);
    // Registers the templates (once per process) and the pools (emptied when the scene unloads).
    static void RegisterAnimations();
    // A theme supplies its own Exact effects when its hold effect template exists: then the pools
    // CustomSparkle and CustomHold (30 each) copy the theme's two templates and this returns true
    // (the feedback's HasCustomSkin). Without them it returns false and registers nothing. A theme
    // whose hold template exists without its sparkle raises the pool's error.
    static bool PrepareAnimations(Common::Model::Theme theme);
    // Every live effect of the level pools (ExactSparkle up to CustomSparkle, or up to GoodHold
    // with a custom skin) back to its pool.
    static void RecycleAllAnimations(bool hasCustomSkin);
    // The sakura effects of the Rei chart: the templates "ReiSparkle" and "ReiHold" (a burst and a
    // hold effect in a petal pink) and their pools of 30, emptied when the scene unloads.
    static void PrepareSakura();
    // Unregisters and destroys the pools.
    static void DisposeResources();
};

} // namespace Play
