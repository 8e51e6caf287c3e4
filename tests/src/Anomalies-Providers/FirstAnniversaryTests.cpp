// The anniversary chart: its FirstTry gate and modifier rule, the packed bloom tints, the HP drain,
// the visited charts' pictures, effects, tints and themes, the hidden interface and the grey passage
// at chosen chart times, a retry's look and the release of what it made.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Providers/FirstAnniversaryAP.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Util/GameRules/ModifierUtils.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <cmath>

namespace {

using namespace Anomalies;
using Common::Model::Theme;
using Judgements::JudgeResult;
using Judgements::PlayJudgements;
using Kind = GamePlay::IJudgeFeedback::AnimationKind;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

constexpr const char* Chart = "bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1";
// Status values as the chart's record stores them. Only the first closes the gate; a record with a
// FullCombo but no FirstTry leaves it open.
constexpr std::int32_t FirstTry = 3, FullCombo = 4;
// The order is the order of the visits. The provider's rwTex and the sky column of the frame table
// use the same indices.
const char* const Visited[] = {"eceaaf9e-3754-4054-9c17-2d87644de96e", "cea79b8c-23fd-4fbd-b2a9-6f080ef15b44",
                               "7072a099-a482-484d-84a5-945ac94807e1"};

// Replaces the scene and the services around the provider with recorders: the sky box, theme, play
// interface and skin switch each land in a field that a test compares after moving the chart time.
// The HP rates and the hit effect override are static, so they are cleared both before and after
// each test.
class FirstAnniversary : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        layer->SetEnabled(false);
        view = camera->AddComponent<Engine::Camera>();
        // An inset view, so that the retry test can tell this rectangle from the full one it puts
        // in its place.
        view->SetViewportRect({0.1f, 0, 0.8f, 1});
        camera->AddComponent<Filters::FilterManager>();
        manager->OuterResources = {camera};
        AddResource("PostProcess", false);
        // The catalogue has to be there before the start, when the provider looks up the visited
        // charts' pictures.
        VisitedCatalogue();
        // Builds the six names that SkinTemplate can give for these themes, such as
        // Perfect+Sparkle_Skin2 and Perfect+_Hold_Skin4. Each template carries a PoolableObject,
        // which the pooled effects are later checked for.
        for (const int theme : {2, 3, 4}) {
            for (const char* kind : {"Sparkle_Skin", "_Hold_Skin"}) {
                const std::string name = std::string("resources:///Perfect+") + kind + std::to_string(theme);
                // SetUp runs before each test while the registered names may still be there from
                // the one before, so a name is registered only once.
                if (!Engine::Templates::Exists(name)) {
                    Engine::Templates::Register(name, [](Engine::GameObject& root) {
                        root.AddComponent<Quenta::PoolableObject>();
                    });
                }
            }
        }
        // Both pointers start on the same texture. Comparing skyBox with own then tells the
        // chart's own picture from a visit's without looking at pixels.
        own = Engine::Texture2D::WhiteTexture();
        skyBox = own;
        auto& services = ProviderServices::Current();
        // Addresses are kept in call order, which lets a test check both which pictures were
        // loaded and in what sequence.
        services.LoadVeximg = [this](const std::string& uri) {
            pictures.push_back(uri);
            Engine::PixelImage image(8, 4);
            Tools::Veximg::PackOptions options;
            options.lossless = true;
            return std::make_shared<Corvik::Images::Veximg>(uri, Tools::Veximg::Pack(image, options));
        };
        services.SkyBoxTexture = [this] { return skyBox; };
        services.CreateSkyBoxTexture = [](Corvik::Images::Veximg& picture) {
            return std::shared_ptr<Engine::Texture2D>(picture.CreateRGBA32Texture2DUnmanaged());
        };
        services.SetSkyBox = [this](const std::shared_ptr<Engine::Texture2D>& texture) { skyBox = texture; };
        services.SetTheme = [this](Theme t) { theme = t; };
        services.SetPlayUIVisible = [this](bool visible) { playUI = visible; };
        services.SetCustomHitEffects = [this](bool on) { customSkin = on; };
        JudgeResult::LegacyHPDropRate = 0;
        JudgeResult::LegacyHPRecoveryRate = 0;
        PlayJudgements::OverrideHitEffect = nullptr;
    }
    void TearDown() override {
        // Preparing without a provider lets go of the running one first, so its release can't undo
        // the clearing of the static state below or run after the base fixture is torn down.
        manager->Prepare();
        JudgeResult::LegacyHPDropRate = 0;
        JudgeResult::LegacyHPRecoveryRate = 0;
        PlayJudgements::OverrideHitEffect = nullptr;
        ProviderFixture::TearDown();
    }
    // The anniversary song and the three visited songs, each with its own picture.
    void VisitedCatalogue() {
        auto chapter = std::make_shared<General::Catalogue::ChapterData>();
        chapter->ChapterID = "All";
        for (const char* id : {Chart, Visited[0], Visited[1], Visited[2]}) {
            auto song = std::make_shared<General::Catalogue::BeatmapObject>();
            song->SongID = std::string("song-") + id;
            // Each song gets an address ending in its own chart id, so a mixed-up lookup shows in
            // the recorded pictures.
            song->SharingMetaData.IllustrationUri = std::string("resources:///Pictures/") + id;
            Level level;
            level.Difficulty = "Drizzle";
            level.BeatmapID = id;
            level.DifficultyValue = "10";
            song->Levels.push_back(level);
            chapter->Songs.push_back(song);
        }
        General::Catalogue::BeatmapUtils::Initialize({chapter});
    }
    // Plays and starts the same chart id. The catalogue is used as it stands at this moment, so a
    // test that wants another one must set it first.
    std::shared_ptr<FirstAnniversaryAP> StartPlay() {
        PlayChart(Chart);
        auto provider = std::make_shared<FirstAnniversaryAP>();
        Level level;
        level.BeatmapID = Chart;
        Start(provider, level);
        return provider;
    }

    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::Camera* view = nullptr;
    std::shared_ptr<Engine::Texture2D> own, skyBox;
    std::vector<std::string> pictures;
    Theme theme = Theme::Dark;
    bool playUI = true;
    bool customSkin = false;
};

TEST_F(FirstAnniversary, RunsUntilTheChartsRecordHoldsFirstTryWithEveryModifierButSweetDream) {
    struct Case {
        const char* name;
        // No value means that the chart has no record at all, which is a different case from a
        // record without FirstTry.
        std::optional<std::vector<std::int32_t>> statuses;
        bool enabled;
    };
    const Case cases[] = {
        {"never played", std::nullopt, true},
        {"cleared without FirstTry", std::vector<std::int32_t>{0, FullCombo}, true},
        {"FirstTry", std::vector<std::int32_t>{0, FirstTry}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecords();
        if (c.statuses) {
            Record(Chart, 2, *c.statuses);
        }
        FirstAnniversaryAP provider;
        Level level;
        level.BeatmapID = Chart;
        EXPECT_EQ(provider.IsEnabled(level), c.enabled);
    }
    FirstAnniversaryAP provider;
    EXPECT_EQ(provider.AllowedModifiers(), Util::GameRules::ModifierUtils::AllExpectGarden());
    EXPECT_TRUE(provider.DisallowedModifiers().empty());
    EXPECT_FALSE(provider.AlwaysApplyModifierRule());
    EXPECT_FALSE(provider.IsImmerseModeEnabled());
    EXPECT_FALSE(provider.HandleGameEnd(report));
    SongResource clip;
    float position = 1;
    EXPECT_EQ(provider.TryOverrideSummaryBGM(clip, position), SummaryBGMOverrideState::DontOverride);
}

TEST_F(FirstAnniversary, PackedTintsAndSkinTemplates) {
    struct Case {
        std::uint32_t packed;
        int r, g, b;
    };
    // One byte per channel, red highest: 12468067 = 190 × 65536 + 63 × 256 + 99. Nothing is packed
    // for alpha, and it comes out as 0.
    const Case cases[] = {{12468067, 190, 63, 99}, {14907992, 227, 122, 88}, {10529709, 160, 171, 173}};
    for (const Case& c : cases) {
        const Engine::Color colour = FirstAnniversaryAP::Unpack(c.packed);
        EXPECT_FLOAT_EQ(colour.r, c.r / 255.0f) << c.packed;
        EXPECT_FLOAT_EQ(colour.g, c.g / 255.0f) << c.packed;
        EXPECT_FLOAT_EQ(colour.b, c.b / 255.0f) << c.packed;
        EXPECT_FLOAT_EQ(colour.a, 0) << c.packed;
    }
    // The number at the end stands for the theme, and the flag chooses the hold skin over the
    // sparkle one. The names must match the templates registered in SetUp.
    EXPECT_EQ(FirstAnniversaryAP::SkinTemplate(Theme::SuperStructure, false), "resources:///Perfect+Sparkle_Skin2");
    EXPECT_EQ(FirstAnniversaryAP::SkinTemplate(Theme::SkyIsland, true), "resources:///Perfect+_Hold_Skin4");
}

TEST_F(FirstAnniversary, ThreeVisitsThenTheGreyPassageAtChosenTimes) {
    auto provider = StartPlay();
    EXPECT_TRUE(layer->Enabled());
    EXPECT_FLOAT_EQ(provider->Bloom->intensity.value, 0.01f);
    EXPECT_FLOAT_EQ(provider->Bloom->diffusion.value, 10);
    EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, 0.1f);
    // All three pictures are requested at the start, in visit order, before any chart time has
    // run.
    EXPECT_EQ(pictures, (std::vector<std::string>{std::string("resources:///Pictures/") + Visited[0],
                                                  std::string("resources:///Pictures/") + Visited[1],
                                                  std::string("resources:///Pictures/") + Visited[2]}));
    ASSERT_EQ(provider->rwTex.size(), 3u);
    auto* filter = Filters::FilterManager::Instance()->Filters.at("o").get();
    // The cast gives null for any other filter type, so this checks what is stored under the key
    // as well as that it exists.
    ASSERT_NE(dynamic_cast<Filters::OldTV*>(filter), nullptr);

    // Rises fast and then levels out: halfway through it gives 0.75, so the bloom at 52.439 s is
    // 7.5 of its 10.
    const auto quadOut = [](float x) { return 1 - (1 - x) * (1 - x); };
    // −1: the chart's own picture; 0..2 the visits.
    struct Frame {
        float t;
        float drain;
        int sky;
        Theme theme;
        bool playUI, skins, generator;
        float bloom;
        std::uint32_t tint; // 0: white
    };
    // Sky, skins and generator change together: all are on in the three visits and off outside
    // them. The play interface moves on its own, hidden at 57 s inside the first visit and back at
    // 59 s. By 70 s the drain has stopped and the theme is Dark again.
    const Frame frames[] = {
        {-3, 3, -1, Theme::Light, true, false, false, 0.01f, 0},
        {20, 3, -1, Theme::Dark, true, false, false, 0.01f, 0},
        {52.439f, 3, -1, Theme::Dark, false, false, false, 10 * quadOut(0.5f), 0},
        {54, 3, 0, Theme::SuperStructure, true, true, true, 10, FirstAnniversaryAP::SuperStructureTint},
        {57, 3, 0, Theme::SuperStructure, false, true, true, 10, FirstAnniversaryAP::SuperStructureTint},
        {59, 3, 1, Theme::SkyIsland, true, true, true, 10, FirstAnniversaryAP::SkyIslandTint},
        {64, 3, 2, Theme::BioEngineering, true, true, true, 10, FirstAnniversaryAP::BioEngineeringTint},
        {70, 0, -1, Theme::Dark, false, false, false, 17.5f, 0},
        {80, 0, -1, Theme::Dark, true, false, false, 0, 0},
    };
    for (const Frame& f : frames) {
        RunAt(f.t);
        EXPECT_FLOAT_EQ(JudgeResult::LegacyHPDropRate, f.drain) << f.t;
        // The sign is tested before the cast, because −1 turned into an unsigned index would point
        // far outside the three textures.
        EXPECT_EQ(skyBox, f.sky < 0 ? own : provider->rwTex[static_cast<std::size_t>(f.sky)]) << f.t;
        EXPECT_EQ(theme, f.theme) << f.t;
        EXPECT_EQ(playUI, f.playUI) << f.t;
        EXPECT_EQ(customSkin, f.skins) << f.t;
        // An empty function means that hits keep their usual effect, so only the visits may have
        // one set.
        EXPECT_EQ(static_cast<bool>(PlayJudgements::OverrideHitEffect), f.generator) << f.t;
        EXPECT_NEAR(provider->Bloom->intensity.value, f.bloom, 1e-4) << f.t;
        if (f.tint != 0) {
            const Engine::Color tint = FirstAnniversaryAP::Unpack(f.tint);
            EXPECT_FLOAT_EQ(provider->Bloom->color.value.r, tint.r) << f.t;
            EXPECT_FLOAT_EQ(provider->Bloom->color.value.b, tint.b) << f.t;
        }
    }
    EXPECT_FLOAT_EQ(JudgeResult::Instance().HP(), 100) << "the drain ends with a full bar";
    EXPECT_FLOAT_EQ(provider->Bloom->color.value.g, 195 / 255.0f) << "the lilac swell";

    // Into the grey under the old television, then the colour back and the fade-out.
    RunAt(90.7f);
    // The passage is at its greyest here: the saturation is all the way down and the colour filter
    // slightly darkened to 0.9.
    EXPECT_NEAR(provider->ColorGrading->saturation.value, -100, 1e-3);
    EXPECT_NEAR(provider->ColorGrading->colorFilter.value.r, 0.9f, 1e-5);
    RunAt(106.894f);
    EXPECT_NEAR(provider->ColorGrading->saturation.value, 0, 1e-3);
    EXPECT_NEAR(provider->ColorGrading->colorFilter.value.a, 1, 1e-5);
    EXPECT_NEAR(provider->Bloom->intensity.value, 7.5f, 1e-4);
    RunAt(121);
    // Half of the 7.5 seen at 106.894 s is left; two seconds later the bloom is gone.
    EXPECT_NEAR(provider->Bloom->intensity.value, 3.75f, 1e-3);
    RunAt(123);
    EXPECT_NEAR(provider->Bloom->intensity.value, 0, 1e-4);
}

TEST_F(FirstAnniversary, VisitsAnswerExactHitsWithTheirThemesSkinsExceptFractures) {
    auto provider = StartPlay();
    // This time lies in the second visit, whose theme is SkyIsland, hence the SkyIsland pools and
    // templates expected below.
    RunAt(59);
    // A reference to the static function, not a copy, so it is only used before the provider is
    // let go.
    const auto& generate = PlayJudgements::OverrideHitEffect;
    // Calling an empty std::function throws, so the test stops here if no generator was set.
    ASSERT_TRUE(generate);
    EXPECT_EQ(generate(Kind::Fracture), nullptr);
    struct Case {
        Kind kind;
        FirstAnniversaryAP::Skin pool;
    };
    for (const Case c : {Case{Kind::Sparkle, FirstAnniversaryAP::Skin::SkyIslandSparkle},
                         Case{Kind::Hold, FirstAnniversaryAP::Skin::SkyIslandHold}}) {
        Quenta::PooledEntity* effect = generate(c.kind);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->SceneObject->GetComponent<Quenta::PoolableObject>(), effect->PoolableController);
        // The pool is found by the provider's own Skin value, and its template has to be the one
        // for this theme and kind. Swapped sparkle and hold pools would show here.
        EXPECT_EQ(Quenta::ObjectPool::Context(Quenta::EnumIdentifier::Wrap(c.pool)).Template(),
                  FirstAnniversaryAP::SkinTemplate(Theme::SkyIsland, c.kind == Kind::Hold));
        EXPECT_TRUE(effect->PoolableController->Using());
    }
    // Preparing with no provider ends the current one; its skin pools, the shared custom sparkle
    // pool and its textures must go with it.
    manager->Prepare();
    EXPECT_FALSE(Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(FirstAnniversaryAP::Skin::SkyIslandHold)))
        << "the skins go with the provider";
    EXPECT_FALSE(Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(Judgements::HitEffects::CustomSparkle)));
    EXPECT_TRUE(provider->rwTex.empty());
    // The provider has already been released at this point, so this call checks that releasing
    // again does no harm.
    provider->Dispose();
}

TEST_F(FirstAnniversary, ARetryBringsBackTheStartsLookAndTheScriptRunsAgain) {
    auto provider = StartPlay();
    RunAt(95);
    // Moved away from the inset view on purpose; otherwise the checks below would pass even if the
    // reset left the view alone.
    view->SetViewportRect({0, 0, 1, 1});
    manager->Reset();
    EXPECT_FLOAT_EQ(provider->Bloom->intensity.value, 0.01f);
    // A retry puts the saturation at 0.01, while the first start reads 0.1, so the two looks are
    // not equal in this value.
    EXPECT_FLOAT_EQ(provider->ColorGrading->saturation.value, 0.01f);
    EXPECT_FLOAT_EQ(provider->ColorGrading->colorFilter.value.r, 1);
    EXPECT_FLOAT_EQ(view->ViewportRect().x, 0.1f);
    EXPECT_FLOAT_EQ(view->ViewportRect().width, 0.8f);
    // Cleared by hand, so the 3 read afterwards must have been set again by the replayed script.
    JudgeResult::LegacyHPDropRate = 0;
    RunAt(1);
    EXPECT_FLOAT_EQ(JudgeResult::LegacyHPDropRate, 3) << "the drain comes back with the replay";
}

TEST_F(FirstAnniversary, AVisitedChartMissingFromTheCatalogueKeepsThePictureBehindTheField) {
    // Replaces the catalogue from SetUp with one that holds only the anniversary chart, so all
    // three visited charts are missing. It has to come before StartPlay.
    Catalogue("song-only", Chart);
    auto provider = StartPlay();
    // A missing picture still takes its place as a null entry, which keeps the later visits on
    // their own indices. The visit itself goes on: at 54 s the theme changes while the sky box
    // stays.
    ASSERT_EQ(provider->rwTex.size(), 3u);
    EXPECT_EQ(provider->rwTex[0], nullptr);
    RunAt(54);
    EXPECT_EQ(skyBox, own);
    EXPECT_EQ(theme, Theme::SuperStructure);
}

} // namespace
