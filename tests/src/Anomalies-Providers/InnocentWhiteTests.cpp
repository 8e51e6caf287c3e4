// The snow storm of the white song: its FirstTry gate (and Nightmare waking it), the mask, the snow
// and the picture behind the field at chosen chart times, a retry after the switch, the release.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/InnocentWhiteAP.h"
#include "src/Corvik/Images/Veximg.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace {

using namespace Anomalies;
using Modifiers::Modifier;
using Modifiers::ModifierManager;
using ProviderTest::Level;

// Sets up the mask, the snow and recorders for the sky box and theme calls. The texture made for
// the new picture is kept beside the one the chart began with, so tests follow the switch by
// comparing pointers.
class InnocentWhite : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        mask = AddResource("BlackMaskFore", true)->AddComponent<Engine::Image>();
        snow = AddResource("SnowStorm", true);
        own = Engine::Texture2D::WhiteTexture();
        skyBox = own;
        auto& services = ProviderServices::Current();
        services.LoadVeximg = [this](const std::string& uri) {
            requested = uri;
            Engine::PixelImage image(8, 4);
            Tools::Veximg::PackOptions options;
            options.lossless = true;
            return std::make_shared<Corvik::Images::Veximg>(uri, Tools::Veximg::Pack(image, options));
        };
        services.SkyBoxTexture = [this] { return skyBox; };
        // Keeps a second reference to the texture it hands out, so the sprite and the sky box can
        // both be checked against this very object.
        services.CreateSkyBoxTexture = [this](Corvik::Images::Veximg& picture) {
            made = picture.CreateRGBA32Texture2DUnmanaged();
            return made;
        };
        services.SetSkyBox = [this](const std::shared_ptr<Engine::Texture2D>& texture) { skyBox = texture; };
        services.SetThemeDark = [this] { ++darkThemes; };
    }
    // Uses the id under which the gate test stores its records; with another id the records would
    // not be found.
    Level Chart() const {
        Level level;
        level.BeatmapID = "white-chart";
        return level;
    }
    Engine::Image* mask = nullptr;
    Engine::GameObject* snow = nullptr;
    std::shared_ptr<Engine::Texture2D> own, made, skyBox;
    std::string requested;
    int darkThemes = 0;
};

TEST_F(InnocentWhite, RunsUntilTheChartsRecordHoldsFirstTryUnlessNightmareWakesIt) {
    // The columns enabled and runs differ on purpose. The first is the provider's own answer, the
    // second what the manager does with it: with status 3 and Nightmare on, the provider says no
    // and the manager still plays it.
    struct Case {
        std::vector<std::int32_t> statuses;
        bool nightmare;
        bool enabled;
        bool runs;
    };
    const Case cases[] = {
        {{}, false, true, true},
        {{0, 1}, false, true, true},
        {{0, 3}, false, false, false},
        {{3}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.statuses.size()) + " statuses, nightmare " + std::to_string(c.nightmare));
        Record("white-chart", 3, c.statuses);
        // Modifiers are static and would carry over from the row before, so they are cleared
        // before this row's are set.
        ModifierManager::ClearModifiers();
        ModifierManager::Set(Modifier::Nightmare, c.nightmare);
        ModifierManager::Set(Modifier::Mirror, true);
        InnocentWhiteAP gate;
        EXPECT_EQ(gate.IsEnabled(Chart()), c.enabled);
        manager->Prepare(std::make_shared<InnocentWhiteAP>(), Chart());
        EXPECT_EQ(manager->IsPlayingAnomalies(), c.runs);
        EXPECT_TRUE(ModifierManager::IsOn(Modifier::Mirror)) << "no modifier rule";
    }
}

TEST_F(InnocentWhite, TheMaskHidesTheSwitchToTheSnowStorm) {
    auto provider = std::make_shared<InnocentWhiteAP>();
    Start(provider, Chart());
    EXPECT_EQ(requested, "resources:///Anomalies/iw-anomaly");
    // The picture behind the field is remembered at the start, which is what lets a retry put it
    // back.
    EXPECT_EQ(provider->srcTex, own);
    ASSERT_NE(provider->spSprite, nullptr);
    EXPECT_EQ(provider->spSprite->GetTexture(), made);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(snow->ActiveSelf());
    const auto circIn = [](float x) { return 1 - std::sqrt(1 - x * x); };
    const auto sineIn = [](float x) { return 1 - std::cos(x * 3.14159265f / 2); };
    const auto sineOut = [](float x) { return std::sin(x * 3.14159265f / 2); };
    struct Frame {
        float t;
        bool masked;
        bool picture; // the mask shows the new picture
        Engine::Color colour;
        bool snowing;
        bool newSkyBox;
    };
    const float half = (74.228f - 73.352f) / 2;
    // Three rows sit in the middle of a blend. 72.039 s is halfway from 70.726 to 73.352, with
    // alpha 1 − √0.75, about 0.134. The next blend brings the picture up from black to half grey,
    // about 0.146 at its middle. At 74.797 s the mask is fading out, with alpha about 0.293, and
    // the snow and new sky box are already in place behind it.
    const Frame frames[] = {
        {70, false, false, {0, 0, 0, 0}, false, false},
        {70.726f, true, false, {0, 0, 0, 0}, false, false},
        {72.039f, true, false, {0, 0, 0, circIn(0.5f)}, false, false},
        {73.352f, true, true, {0, 0, 0, 1}, false, false},
        {73.352f + half, true, true, {sineIn(0.5f) / 2, sineIn(0.5f) / 2, sineIn(0.5f) / 2, 1}, false, false},
        {74.797f, true, true, {0.5f, 0.5f, 0.5f, 1 - sineOut(0.5f)}, true, true},
        {75.366f, false, true, {0.5f, 0.5f, 0.5f, 0}, true, true},
        {100, false, true, {0.5f, 0.5f, 0.5f, 0}, true, true},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.t);
        RunAt(f.t);
        EXPECT_EQ(mask->GetGameObject()->ActiveSelf(), f.masked);
        // The null check matters: without it, a mask with no sprite would count as showing the
        // picture if the provider had none either.
        EXPECT_EQ(mask->GetSprite() == provider->spSprite && mask->GetSprite() != nullptr, f.picture);
        // At 70 s the mask is hidden and the script has not yet given it a colour, so there is
        // nothing to compare. After the fade-out it is hidden too, but its last colour is known.
        if (f.masked || f.t > 75) {
            EXPECT_NEAR(mask->Color().r, f.colour.r, 1e-3);
            EXPECT_NEAR(mask->Color().a, f.colour.a, 1e-3);
        }
        EXPECT_EQ(snow->ActiveSelf(), f.snowing);
        EXPECT_EQ(skyBox, f.newSkyBox ? made : own);
    }
    // A retry after the switch: Dark theme, the chart's own picture, mask and snow hidden; the
    // script runs again.
    manager->Reset();
    // A count of 1 after the whole run and the reset means that the theme call was made once in
    // all.
    EXPECT_EQ(darkThemes, 1);
    EXPECT_EQ(skyBox, own);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(snow->ActiveSelf());
    RunAt(1);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    RunAt(71);
    EXPECT_TRUE(mask->GetGameObject()->ActiveSelf());
    // The first run left the new picture on the mask, so the replay has to take it off again
    // before fading to black.
    EXPECT_EQ(mask->GetSprite(), nullptr) << "the fade to black shows no picture";
    EXPECT_FALSE(provider->HandleGameEnd(report));
    provider->Dispose();
    EXPECT_EQ(provider->srcVeximg, nullptr);
    EXPECT_EQ(provider->spTex, nullptr);
    provider->Dispose();
}

TEST_F(InnocentWhite, AMissingSceneObjectStopsTheStart) {
    for (const char* name : {"BlackMaskFore", "SnowStorm"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* object = Engine::GameObject::Find(name);
        // Stops before the rename below would go through a null pointer.
        ASSERT_NE(object, nullptr);
        object->SetName(std::string(name) + "-gone");
        InnocentWhiteAP provider;
        // Hides the fixture's member of the same name, which is why the loop below needs this-> to
        // reach the scene object.
        AnomalyResources resources;
        // The map is built after the rename and keyed by object name, so the object is still in
        // the scene but can't be found under the name the provider asks for.
        for (Engine::Transform* child : this->resources->GetTransform()->Children()) {
            resources[child->GetGameObject()->Name()] = child->GetGameObject();
        }
        EXPECT_THROW(provider.Initialize(resources), std::out_of_range);
        // Restores the name, so that the second round misses only the snow and not the mask as
        // well.
        object->SetName(name);
    }
}

} // namespace
