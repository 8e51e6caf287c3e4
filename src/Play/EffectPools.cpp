// The hit-effect and early/late ball templates and their pools.
#include "src/Play/EffectPools.h"

#include "src/Anomalies/Providers/ReiAP.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Charts/GameSettings.h"
#include "src/Quenta/Pooling/ObjectPool.h"

#include <optional>

namespace Play {

namespace {

using Judgements::HitEffects;

constexpr const char* kGlowSprite = "Sprites/Notes/Hold/Glow";
constexpr const char* kRingSprite = "Sprites/Effects/Ring";
// Used three ways: as the star on each spark, as the white flash of a burst and as the early/late
// ball, so replacing this picture changes all three.
constexpr const char* kFlashSprite = "Sprites/Effects/Flash";

// The default case covers the keys not named here, among them the Exact and Custom pairs, and
// gives them a pale gold. BuildEffect falls back on this colour only when it is passed no tint.
Engine::Color ColourOf(HitEffects key) {
    switch (key) {
    case HitEffects::PerfectSparkle:
    case HitEffects::PerfectHold: return {0.56f, 0.77f, 0.99f, 1};
    case HitEffects::GreatSparkle:
    case HitEffects::GreatHold: return {0.52f, 1.0f, 0.74f, 1};
    case HitEffects::GoodSparkle:
    case HitEffects::GoodHold: return {1.0f, 0.8f, 0.26f, 1};
    case HitEffects::BadSparkle:
    case HitEffects::BadHold:
    case HitEffects::FractureExplode: return {1.0f, 0.33f, 0.22f, 1};
    case HitEffects::FracturePass: return {0.8f, 0.8f, 0.9f, 1};
    case HitEffects::EmptyHit:
    case HitEffects::UIHit: return {1, 1, 1, 0.6f};
    default: return {1.0f, 0.93f, 0.55f, 1};
    }
}

// Relies on the numbering of HitEffects: from ExactSparkle on, a sparkle is even and its hold is
// odd. The lower bound keeps out keys numbered before ExactSparkle, which may be odd without being
// holds. A new key has to keep this parity, or BuildEffect gives it the wrong lifetime and glow.
bool IsHold(HitEffects key) {
    const auto k = static_cast<std::int32_t>(key);
    return k >= static_cast<std::int32_t>(HitEffects::ExactSparkle) && k % 2 == 1;
}

// A note's width on screen in world units (the burst's measure).
float NoteWorldWidth() {
    // Read when a template is built, so the burst takes the settings of that moment. With both
    // factors at 1 the width is 120; a zero or negative product falls back to 1, which keeps the
    // sizes and speeds derived from it above zero.
    const float w = 120.0f * Charts::GameSettings::HorizontalFactor * Charts::GameSettings::NoteScale;
    return w > 0 ? w : 1.0f;
}

// Sparks flying out of the hit, size world units, fading and shrinking over their life.
Engine::ParticleSystem* AddSparks(Engine::GameObject& root, Engine::Color colour, float speed, float size) {
    auto* p = root.AddComponent<Engine::ParticleSystem>();
    p->Main().looping = false;
    // With no play on awake and a rate of zero below, the system emits nothing by itself; whoever
    // takes the object from the pool has to ask for particles.
    p->Main().playOnAwake = false;
    p->Main().startLifetime = Engine::MinMaxFloat{0.3f, 0.5f};
    p->Main().startSpeed = Engine::MinMaxFloat{speed * 0.5f, speed};
    p->Main().startSize = Engine::MinMaxFloat{size * 0.6f, size};
    p->Main().startColor = Engine::MinMaxColor{colour};
    // In world space, sparks already flying stay on their course when the pooled object is moved
    // or reused elsewhere.
    p->Main().simulationSpace = Engine::ParticleSimulationSpace::World;
    p->Emission().rateOverTime = 0;
    p->Shape().shapeType = Engine::ParticleShapeType::Circle;
    p->Shape().radius = size * 0.5f;
    p->OverLifetime().enabled = true;
    p->OverLifetime().endColor = {1, 1, 1, 0};
    // A factor on the start size, not a size in world units: a spark that starts at 30 ends at 9.
    p->OverLifetime().endSize = 0.3f;
    // Each spark a small four-pointed star.
    if (auto picture = Engine::Resources::Load<Engine::Sprite>(kFlashSprite)) {
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Shaders/Engine/Particle"));
        material->SetMainTexture(picture->GetTexture());
        // Set only when the sprite loads; without it the system keeps the material it was created
        // with and the effect still works as a component of the pool object.
        p->SetSharedMaterial(std::move(material));
    }
    return p;
}

// One still particle drawn with a picture of the pack (the burst's ring or flash) on its own
// child: it starts at size world units and grows (or shrinks) by grow while it fades out.
Engine::ParticleSystem* AddPicture(Engine::GameObject& root, const char* name, const char* sprite,
                                   Engine::Color colour, float size, float grow, float life) {
    auto* object = Engine::GameObject::Create(name);
    // False keeps the child's local transform, so it sits at the root's origin wherever the root
    // stands.
    object->GetTransform()->SetParent(root.GetTransform(), false);
    auto* p = object->AddComponent<Engine::ParticleSystem>();
    p->Main().looping = false;
    p->Main().playOnAwake = false;
    p->Main().startLifetime = Engine::MinMaxFloat{life};
    // Zero speed here and zero radius below keep the single picture exactly at the centre of the
    // hit.
    p->Main().startSpeed = Engine::MinMaxFloat{0};
    p->Main().startSize = Engine::MinMaxFloat{size};
    p->Main().startColor = Engine::MinMaxColor{colour};
    p->Main().simulationSpace = Engine::ParticleSimulationSpace::World;
    p->Emission().rateOverTime = 0;
    p->Shape().shapeType = Engine::ParticleShapeType::Circle;
    p->Shape().radius = 0;
    p->OverLifetime().enabled = true;
    p->OverLifetime().endColor = {1, 1, 1, 0};
    // Multiplies the start size. With a note width of 120, an ordinary ring starts at 0.8 * 120 =
    // 96 and ends at 96 * 2.2 = 211.2, while the flash shrinks to half.
    p->OverLifetime().endSize = grow;
    if (auto picture = Engine::Resources::Load<Engine::Sprite>(sprite)) {
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Shaders/Engine/Particle"));
        material->SetMainTexture(picture->GetTexture());
        p->SetSharedMaterial(std::move(material));
    }
    return p;
}

// The glow sprite at size world units across (and as high when round).
Engine::SpriteRenderer* AddGlow(Engine::GameObject& root, Engine::Color colour, float size, bool round,
                                const char* picture = kGlowSprite) {
    auto* object = Engine::GameObject::Create("Glow");
    object->GetTransform()->SetParent(root.GetTransform(), false);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>(picture)) {
        renderer->SetSprite(sprite);
        // The sprite's own size in world units, which the scale must divide out. A picture 256
        // pixels wide at 100 pixels per unit measures 2.56, so a wanted size of 144 gives a scale
        // of 56.25.
        const float w = sprite->GetRect().width / sprite->PixelsPerUnit();
        const float h = sprite->GetRect().height / sprite->PixelsPerUnit();
        // When not round, the height takes the width's factor, so the picture keeps its
        // proportions; when round, each axis is fitted by itself and the result is size by size.
        object->GetTransform()->SetLocalScale({size / w, round ? size / h : size / w, 1});
    }
    renderer->SetColor(colour);
    return renderer;
}

// A hit burst: a flash at the hit, a ring that widens from it and sparks flying out, in the
// level's colour; a hold effect adds a glow round the held note and keeps sparking while held.
void BuildEffect(Engine::GameObject& root, HitEffects key, std::optional<Engine::Color> tint = std::nullopt) {
    auto* poolable = root.AddComponent<Quenta::PoolableObject>();
    const Engine::Color colour = tint.value_or(ColourOf(key));
    const bool fracture = key == HitEffects::FracturePass || key == HitEffects::FractureExplode;
    const bool empty = key == HitEffects::EmptyHit || key == HitEffects::UIHit;
    const float unit = NoteWorldWidth();
    // Scales the spark speed and the sizes of flash and ring, but not the size of the sparks or
    // the hold glow. At a note width of 120 the top spark speed is 1080 for a fracture, 720 for a
    // level effect and 360 for an empty hit.
    const float reach = fracture ? 1.5f : (empty ? 0.5f : 1.0f);
    Engine::ParticleSystem* sparks = AddSparks(root, colour, 6.0f * unit * reach, 0.28f * unit);
    poolable->MainComponent = sparks;
    // The order of Components is fixed: sparks, flash, ring, then the glow of a hold. An empty hit
    // has no flash, so its ring moves from index 2 to index 1.
    poolable->Components = {sparks};
    if (!empty) {
        poolable->Components.push_back(
            AddPicture(root, "Flash", kFlashSprite, {1, 1, 1, 0.95f}, 0.9f * unit * reach, 0.5f, 0.22f));
    }
    poolable->Components.push_back(AddPicture(root, "Ring", kRingSprite, colour, 0.8f * unit * reach, 2.2f, 0.4f));
    if (IsHold(key)) {
        // Lives while its note is held.
        poolable->Components.push_back(AddGlow(root, {colour.r, colour.g, colour.b, 0.85f}, 1.2f * unit, false));
        // A negative time stands for no automatic return; the object has to be handed back
        // explicitly, as RecycleAllAnimations does for those still out.
        poolable->AutoReturnTimeOut = -1;
    } else {
        // Must outlast the slowest part of the burst, or it is cut off: sparks live up to 0.5
        // seconds, the ring 0.4 and the flash 0.22, all within the 0.6 given here.
        poolable->AutoReturnTimeOut = EffectPools::SparkleSeconds;
    }
}

// The ball has no particles: its sprite renderer is the main component. At a note width of 120 it
// measures 42 units each way.
void BuildBall(Engine::GameObject& root) {
    auto* poolable = root.AddComponent<Quenta::PoolableObject>();
    Engine::SpriteRenderer* glow = AddGlow(root, {1, 1, 1, 1}, 0.35f * NoteWorldWidth(), true, kFlashSprite);
    poolable->MainComponent = glow;
    poolable->Components = {glow};
    poolable->AutoReturnTimeOut = EffectPools::BallSeconds;
}

// One row of the table that both RegisterAnimations and DisposeResources walk, so a key added
// there is created and destroyed without further code. The Custom pair stays out of it because its
// template depends on the theme; PrepareAnimations handles it.
struct Pool {
    HitEffects Key;
    std::uint32_t Size;
};

// Every key with a pool of its own, and its size.
constexpr Pool kPools[] = {
    {HitEffects::EmptyHit, 30},        {HitEffects::FracturePass, 10},  {HitEffects::FractureExplode, 10},
    {HitEffects::ExactSparkle, 30},    {HitEffects::ExactHold, 30},     {HitEffects::PerfectSparkle, 30},
    {HitEffects::PerfectHold, 30},     {HitEffects::GreatSparkle, 30},  {HitEffects::GreatHold, 30},
    {HitEffects::BadSparkle, 30},      {HitEffects::BadHold, 30},       {HitEffects::GoodSparkle, 10},
    {HitEffects::GoodHold, 10},
};
constexpr const char* kBallTemplate = "EarlyLateBall";

} // namespace

// Irregular names are picked by the switch, the rest are computed from the key's number. The theme
// matters only for the two Custom keys.
std::string EffectPools::TemplateOf(HitEffects key, Common::Model::Theme theme) {
    const auto k = static_cast<std::int32_t>(key);
    switch (key) {
    case HitEffects::FracturePass: return "FracturePass";
    case HitEffects::FractureExplode: return "FractureExplode";
    case HitEffects::EmptyHit:
    case HitEffects::UIHit: return "EmptyHit";
    case HitEffects::GoodSparkle: return "GoodSparkle";
    case HitEffects::GoodHold: return "Good_Hold";
    case HitEffects::CustomSparkle:
        return std::string(LevelNames[0]) + "Sparkle_Skin" + std::to_string(static_cast<std::int32_t>(theme));
    case HitEffects::CustomHold:
        return std::string(LevelNames[0]) + "_Hold_Skin" + std::to_string(static_cast<std::int32_t>(theme));
    default: break;
    }
    // Expects the numbers 4 to 11, two per level in the order of LevelNames, even for the sparkle.
    // For k = 11, (11 - 4) / 2 = 3 picks "Bad" and the odd remainder adds "_Hold". The array index
    // is unchecked, so a new key outside this range needs its own case above.
    const std::string level = LevelNames[static_cast<std::size_t>((k - 4) / 2)];
    return level + ((k - 4) % 2 == 0 ? "Sparkle" : "_Hold");
}

void EffectPools::RegisterThemeSkinTemplates() {
    struct Skin {
        Common::Model::Theme Theme;
        Engine::Color Colour;
    };
    const Skin skins[] = {{Common::Model::Theme::SuperStructure, {190 / 255.0f, 63 / 255.0f, 99 / 255.0f, 1}},
                          {Common::Model::Theme::BioEngineering, {160 / 255.0f, 171 / 255.0f, 173 / 255.0f, 1}},
                          {Common::Model::Theme::SkyIsland, {227 / 255.0f, 122 / 255.0f, 88 / 255.0f, 1}}};
    for (const Skin& skin : skins) {
        for (const HitEffects key : {HitEffects::ExactSparkle, HitEffects::ExactHold}) {
            const std::string name = ThemeSkinTemplate(skin.Theme, key == HitEffects::ExactHold);
            if (!Engine::Templates::Exists(name)) {
                // Key and colour are captured by value because the skins array is local and the
                // builder can run after this function has returned. The Exact key only selects the
                // shape; the colour comes from the theme.
                Engine::Templates::Register(name, [key, colour = skin.Colour](Engine::GameObject& root) {
                    BuildEffect(root, key, colour);
                });
            }
        }
    }
}

std::string EffectPools::ThemeSkinTemplate(Common::Model::Theme theme, bool hold) {
    return std::string("resources:///") + LevelNames[0] + (hold ? "_Hold_Skin" : "Sparkle_Skin") +
           std::to_string(static_cast<std::int32_t>(theme));
}

// Template and pool are checked separately because they live for different spans: on a later play
// in the same process the template is still there, while its pool went with the old scene and has
// to be registered again. The template comes first, since the pool refers to it by name.
void EffectPools::RegisterAnimations() {
    for (const Pool& pool : kPools) {
        const std::string name = TemplateOf(pool.Key);
        if (!Engine::Templates::Exists(name)) {
            Engine::Templates::Register(name, [key = pool.Key](Engine::GameObject& root) {
                BuildEffect(root, key, ColourOf(key));
            });
        }
        if (!Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(pool.Key))) {
            Quenta::ObjectPool::EnsureTemplateRegistered(pool.Key, name, pool.Size,
                                                         Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        }
    }
    if (!Engine::Templates::Exists(kBallTemplate)) {
        Engine::Templates::Register(kBallTemplate, BuildBall);
    }
    if (!Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(UIElement::EarlyLateBall))) {
        Quenta::ObjectPool::EnsureTemplateRegistered(UIElement::EarlyLateBall, kBallTemplate, 30,
                                                     Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
    }
}

void EffectPools::PrepareSakura() {
    using Sakura = Anomalies::ReiAP::CustomHitEffect;
    // Pale pink petals' colour; a hold keeps its glow like the level effects.
    constexpr Engine::Color petal{1.0f, 0.72f, 0.84f, 1};
    const struct {
        Sakura Key;
        const char* Template;
        HitEffects Shape;
    } sakura[] = {{Sakura::SakuraSparkle, Anomalies::ReiAP::SakuraSparkleTemplate, HitEffects::ExactSparkle},
                  {Sakura::SakuraHold, Anomalies::ReiAP::SakuraHoldTemplate, HitEffects::ExactHold}};
    // Same pattern as RegisterAnimations, but the pool key comes from the Rei provider's own enum,
    // while the Exact key passed to BuildEffect decides between burst and hold. DisposeResources
    // does not list these pools; they end with the scene.
    for (const auto& s : sakura) {
        if (!Engine::Templates::Exists(s.Template)) {
            Engine::Templates::Register(s.Template,
                                        [shape = s.Shape, petal](Engine::GameObject& root) { BuildEffect(root, shape, petal); });
        }
        if (!Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(s.Key))) {
            Quenta::ObjectPool::EnsureTemplateRegistered(s.Key, s.Template, 30, Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        }
    }
}

bool EffectPools::PrepareAnimations(Common::Model::Theme theme) {
    // A pool of another theme's effects (an earlier play in this scene) gives way.
    for (const HitEffects key : {HitEffects::CustomSparkle, HitEffects::CustomHold}) {
        if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(key))) {
            Quenta::ObjectPool::UnregisterTemplateAndDestroy(key);
        }
    }
    bool custom = false;
    const std::string hold = TemplateOf(HitEffects::CustomHold, theme);
    // The hold template alone decides for the pair; the sparkle is then taken for granted.
    if (Engine::Templates::Exists(hold)) {
        Quenta::ObjectPool::EnsureTemplateRegistered(HitEffects::CustomSparkle,
                                                     TemplateOf(HitEffects::CustomSparkle, theme), 30,
                                                     Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        Quenta::ObjectPool::EnsureTemplateRegistered(HitEffects::CustomHold, hold, 30,
                                                     Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        custom = true;
    }
    Engine::Log::Info("已准备击打动画资源池。");
    return custom;
}

void EffectPools::RecycleAllAnimations(bool hasCustomSkin) {
    const auto last = hasCustomSkin ? HitEffects::GoodHold : HitEffects::BadHold;
    // Walks the keys by number, so it depends on the enum's order. Numbers without a registered
    // pool are skipped, and keys below ExactSparkle, the ball and the sakura effects are not
    // recalled here.
    for (auto k = static_cast<std::int32_t>(HitEffects::ExactSparkle); k <= static_cast<std::int32_t>(last); ++k) {
        const auto key = static_cast<HitEffects>(k);
        if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(key))) {
            Quenta::ObjectPool::ReturnAllObjects(key);
        }
    }
}

// Each pool is checked first, so this can run when the theme had no Custom pools, or when the
// pools are already gone.
void EffectPools::DisposeResources() {
    for (const Pool& pool : kPools) {
        if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(pool.Key))) {
            Quenta::ObjectPool::UnregisterTemplateAndDestroy(pool.Key);
        }
    }
    for (const HitEffects key : {HitEffects::CustomSparkle, HitEffects::CustomHold}) {
        if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(key))) {
            Quenta::ObjectPool::UnregisterTemplateAndDestroy(key);
        }
    }
    if (Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(UIElement::EarlyLateBall))) {
        Quenta::ObjectPool::UnregisterTemplateAndDestroy(UIElement::EarlyLateBall);
    }
}

} // namespace Play
