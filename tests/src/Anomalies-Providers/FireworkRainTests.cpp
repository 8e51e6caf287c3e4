// The firework overlay: its FirstTry gate, the picture's alpha and the saturation at chosen chart
// times, a retry and the picture's release.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/FireworkRainAP.h"
#include "src/Corvik/Images/Veximg.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace {

using namespace Anomalies;
using ProviderTest::Level;

// Gives the provider a camera with a post-process layer, a mask image and a picture loader that
// needs no asset on disk. Tests move the chart time and read the mask and the provider's colour
// grading directly.
class FireworkRain : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        layer->SetEnabled(false);
        manager->OuterResources = {camera};
        AddResource("PostProcess", false);
        mask = AddResource("BlackMask", true)->AddComponent<Engine::Image>();
        // Notes the address asked for and packs a blank 4×4 picture in memory, so the provider
        // decodes real packed data whatever the address.
        ProviderServices::Current().LoadVeximg = [this](const std::string& uri) {
            requested = uri;
            Engine::PixelImage image(4, 4);
            Tools::Veximg::PackOptions options;
            options.lossless = true;
            return std::make_shared<Corvik::Images::Veximg>(uri, Tools::Veximg::Pack(image, options));
        };
    }
    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::Image* mask = nullptr;
    std::string requested;
};

TEST_F(FireworkRain, RunsUntilTheChartsRecordHoldsFirstTry) {
    Level level;
    level.BeatmapID = "firework-chart";
    FireworkRainAP provider;
    EXPECT_TRUE(provider.IsEnabled(level)) << "no record";
    // The second argument stays the same in both records; the added status 3 is what closes the
    // gate.
    Record("firework-chart", 3, {0});
    EXPECT_TRUE(provider.IsEnabled(level));
    Record("firework-chart", 3, {0, 3});
    EXPECT_FALSE(provider.IsEnabled(level));
    EXPECT_TRUE(provider.AllowedModifiers().empty());
    EXPECT_TRUE(provider.DisallowedModifiers().empty());
}

TEST_F(FireworkRain, ThePictureAndTheColourFollowTheScript) {
    auto provider = std::make_shared<FireworkRainAP>();
    Start(provider);
    EXPECT_EQ(requested, "resources:///Anomalies/firework-blur");
    EXPECT_NE(mask->GetSprite(), nullptr);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(layer->Enabled());
    const auto quadIn = [](float x) { return x * x; };
    const auto cubicIn = [](float x) { return x * x * x; };
    struct Frame {
        float t;
        bool shown;
        float alpha;
        float saturation;
    };
    // The alpha rises before the mask is shown: at 26.5 s it is (0.302 / 2)³, about 0.003, with
    // the object still inactive. At 27.198 s it is 0.5³ = 0.125 and the saturation −60 × 0.25 =
    // −15. At 82.819 s they are 0.75 and 22.5 − 70 = −47.5.
    const Frame frames[] = {
        {26.5f, false, cubicIn(0.302f / 2), 0},
        {26.698f, true, cubicIn(0.5f / 2), 0},
        {27.198f, true, cubicIn(1.0f / 2), -60 * quadIn(0.5f)},
        {30, true, 1, -60},
        {82.819f, true, 1 - quadIn(0.5f), 90 * quadIn(0.5f) - 70},
        {83.319f, false, 0, 20},
        {117.917f, true, 0.5f, 20},
        {136.604f, false, 0, 0},
    };
    for (const Frame& f : frames) {
        RunAt(f.t);
        EXPECT_EQ(mask->GetGameObject()->ActiveSelf(), f.shown) << f.t;
        EXPECT_NEAR(mask->Color().a, f.alpha, 1e-3) << f.t;
        EXPECT_NEAR(provider->ColorGrading->saturation.value, f.saturation, 1e-3) << f.t;
    }
    RunAt(40);
    // Switched off by hand, so the enabled layer seen after the reset can only come from the
    // reset.
    layer->SetEnabled(false);
    manager->Reset();
    EXPECT_TRUE(layer->Enabled());
    EXPECT_EQ(provider->ColorGrading->saturation.value, 0);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    provider->Dispose();
    EXPECT_EQ(provider->BackgroundVeximg, nullptr);
    // A second Dispose finds the picture already released and must do nothing harmful.
    provider->Dispose();
}

} // namespace
