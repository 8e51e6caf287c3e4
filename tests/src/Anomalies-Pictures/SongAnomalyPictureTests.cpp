// The song anomalies on screen: a play camera over a coloured sky box and a bright bar for the
// field, the play scene's anomaly canvases, and each registered provider run by the anomaly manager
// to a chosen chart time. Every frame is saved beside the same frame without the provider and
// checked at a few places.
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/FireworkRainAP.h"
#include "src/Anomalies/Providers/InnocentWhiteAP.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Anomalies/Providers/RainbowFlavourAP.h"
#include "src/Anomalies/Providers/SmallAnomalies.h"
#include "src/Anomalies/Providers/SundownAnomaliesProvider.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockSources.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/AnomalySceneObjects.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/PictureTest.h"
#include "tests/support/TestSupport.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;
using Engine::PixelImage;

constexpr float WorldHeight = 10;
constexpr float WorldWidth = WorldHeight * 16 / 9;

// A picture of one colour with a lighter band across its middle.
PixelImage Picture(int w, int h, Engine::Color32 colour) {
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool band = y > h / 3 && y < 2 * h / 3;
            image.At(x, y) = band ? Engine::Color32{static_cast<std::uint8_t>(std::min(255, colour.r + 60)),
                                                    static_cast<std::uint8_t>(std::min(255, colour.g + 60)),
                                                    static_cast<std::uint8_t>(std::min(255, colour.b + 60)), 255}
                                  : colour;
        }
    return image;
}

std::shared_ptr<Corvik::Images::Veximg> Veximg(const std::string& uri, Engine::Color32 colour) {
    Tools::Veximg::PackOptions options;
    options.lossless = true;
    return std::make_shared<Corvik::Images::Veximg>(uri, Tools::Veximg::Pack(Picture(192, 108, colour), options));
}

// A track that plays nothing.
class SilentTrack final : public ProviderTrack {
public:
    void Start(float, bool) override {}
    void Stop() override {}
    void FadeToPresetVolume(float) override {}
    void Dispose() override {}
};

class NoRecords final : public GameLock::SaveSource {
public:
    bool HasMark(std::string_view mark) const override { return PlayerFile::PlayerFile::HasMark(mark); }
    std::optional<GameLock::ChartRecord> GetRecord(std::string_view) const override { return std::nullopt; }
};

class SongAnomalyPicture : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        Storage::VexStore::SetFoldersForTesting({folder_.Path() / "private", folder_.Path() / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        GameLock::InstallSave(std::make_shared<NoRecords>());
        Modifiers::ModifierManager::ClearModifiers();
        Charts::BeatmapLoader::Delay = 0;
        auto& services = ProviderServices::Current();
        services.LoadVeximg = [](const std::string& uri) {
            // The anomaly pictures in colours of their own: warm for Sundown, pale for the snow,
            // red for the fireworks.
            const Engine::Color32 colour = uri.find("Sundown") != std::string::npos ? Engine::Color32{200, 110, 50, 255}
                                           : uri.find("iw-") != std::string::npos    ? Engine::Color32{190, 200, 215, 255}
                                                                                     : Engine::Color32{190, 40, 60, 255};
            return Veximg(uri, colour);
        };
        services.LoadTrack = [](const std::string&) { return std::make_shared<SilentTrack>(); };
        services.SkyBoxTexture = [this] { return skyBox_->GetSprite()->GetTexture(); };
        services.CreateSkyBoxTexture = [](Corvik::Images::Veximg& picture) {
            return picture.CreateRGBA32Texture2DUnmanaged();
        };
        services.SetSkyBox = [this](const std::shared_ptr<Engine::Texture2D>& texture) { ShowSkyBox(texture); };
    }
    void TearDown() override {
        if (!Started())
            return;
        ProviderServices::Current() = {};
        Audio::AudioTimeUpdater::SetTime(0);
        Modifiers::ModifierManager::ClearModifiers();
        GameLock::InstallSave(nullptr);
        PictureTest::TearDown();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
    }

    // The play scene as the anomalies see it: its camera, sky box, a bar of the field, the
    // post-processing volume and the anomaly canvases.
    void BuildScene() {
        auto* cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->GetTransform()->SetPosition({0, 0, -50});
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(WorldHeight / 2);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.03f, 0.06f, 1});
        cameraObject->AddComponent<Filters::FilterManager>();
        cameraObject->AddComponent<Engine::PostProcessLayer>()->SetEnabled(false);
        auto* sky = Engine::GameObject::Create("SkyBox");
        skyBox_ = sky->AddComponent<Engine::SpriteRenderer>();
        skyBox_->SetSortingOrder(-5000);
        sky->GetTransform()->SetPosition({0, 0, 20});
        ShowSkyBox(Engine::Texture2D::FromImage(Picture(192, 108, {40, 90, 170, 255})));
        auto* bar = Engine::GameObject::Create("Field");
        auto* barRenderer = bar->AddComponent<Engine::SpriteRenderer>();
        barRenderer->SetSprite(Engine::Sprite::Create(Engine::Texture2D::WhiteTexture()));
        barRenderer->SetColor({1, 0.85f, 0.3f, 1});
        bar->GetTransform()->SetLocalScale({WorldWidth * 0.6f * 100 / 4, 0.15f * 100 / 4, 1});
        barRenderer->SetSortingOrder(0);
        auto* holder = Engine::GameObject::Create("AnomalyResources");
        Engine::GameObject::Create("PostProcess")->GetTransform()->SetParent(holder->GetTransform());
        manager_ = Engine::GameObject::Create("AnomaliesManager")->AddComponent<AnomaliesManager>();
        manager_->ResourcesTransform = holder;
        manager_->OuterResources = {cameraObject};
        roots_ = {cameraObject, sky, bar, holder, manager_->GetGameObject()};
        for (Engine::GameObject* object : Play::CreateAnomalySceneObjects(camera)) {
            manager_->OuterResources.push_back(object);
            Engine::GameObject* canvas = object->GetTransform()->Parent()->GetGameObject();
            if (std::find(roots_.begin(), roots_.end(), canvas) == roots_.end())
                roots_.push_back(canvas);
        }
    }
    void ShowSkyBox(const std::shared_ptr<Engine::Texture2D>& texture) {
        auto sprite = Engine::Sprite::Create(texture);
        skyBox_->SetSprite(sprite);
        const Engine::Rect r = sprite->GetRect();
        skyBox_->GetGameObject()->GetTransform()->SetLocalScale(
            {WorldWidth / (r.width / sprite->PixelsPerUnit()), WorldHeight / (r.height / sprite->PixelsPerUnit()), 1});
    }
    // The frame at chart time t, with the provider run to it (none: the plain scene).
    PixelImage FrameAt(std::shared_ptr<IAnomaliesProvider> provider, float t) {
        BuildScene();
        if (provider) {
            manager_->Prepare(provider, {});
            manager_->Initialize();
        }
        // The scene is on screen a while before the script reaches its objects, as in a play.
        Render(5);
        Audio::AudioTimeUpdater::SetTime(t);
        PixelImage image;
        // The manager runs the timings in its frame update, as in a play.
        image = Render(30);
        if (provider)
            provider->Dispose();
        for (Engine::GameObject* root : roots_)
            Engine::Object::Destroy(root);
        Render(1);
        return image;
    }

    AnomaliesManager* manager_ = nullptr;
    std::vector<Engine::GameObject*> roots_;
    Engine::SpriteRenderer* skyBox_ = nullptr;
    TestSupport::TempFolder folder_{"anomaly-pictures"};
};

// Mean channel spread (colour) and mean brightness of a region counted from the top.
struct Look {
    double colour = 0, brightness = 0;
};
Look LookOf(const PixelImage& image, int x0, int y0, int x1, int y1) {
    Look look;
    long n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const auto c = TestSupport::AtFromTop(image, x, y);
            look.colour += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            look.brightness += (c.r + c.g + c.b) / 3.0;
            ++n;
        }
    look.colour /= static_cast<double>(n);
    look.brightness /= static_cast<double>(n);
    return look;
}
// Pixels of the region clearly brighter than the same pixels of the other picture.
int Brighter(const PixelImage& a, const PixelImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = TestSupport::AtFromTop(a, x, y), q = TestSupport::AtFromTop(b, x, y);
            n += (p.r + p.g + p.b) > (q.r + q.g + q.b) + 45 ? 1 : 0;
        }
    return n;
}

TEST_F(SongAnomalyPicture, EachProvidersEffectAgainstThePlainFrame) {
    const PixelImage plain = FrameAt(nullptr, 0);
    ASSERT_GT(plain.width, 0);
    SavePng(plain, "plain.png");
    const Look sky = LookOf(plain, 20, 20, 940, 160);
    EXPECT_GT(sky.colour, 60) << "the blue sky box shows";

    struct Case {
        const char* name;
        std::function<std::shared_ptr<IAnomaliesProvider>()> make;
        float t;
        std::function<void(const PixelImage&)> check;
    };
    const Case cases[] = {
        // Halfway through the colour block: a warm panel at half light over the sky box, half
        // grey, with rain.
        {"sundown-42.5s", [] { return std::make_shared<SundownAnomaliesProvider>(); }, 42.5f,
         [&](const PixelImage& shot) {
             const Look look = LookOf(shot, 20, 20, 940, 160);
             EXPECT_LT(look.colour, sky.colour * 0.6) << "half grey";
             EXPECT_GT(Brighter(shot, plain, 0, 0, 960, 540), 0) << "rain streaks";
             const auto c = TestSupport::AtFromTop(shot, 480, 60);
             EXPECT_GE(c.r, c.b) << "the warm panel in place of the blue sky box";
         }},
        // Just after the switch: the snow picture behind the field, the grey overlay fading, snow.
        {"innocent-white-74.8s", [] { return std::make_shared<InnocentWhiteAP>(); }, 74.8f,
         [&](const PixelImage& shot) {
             const Look look = LookOf(shot, 20, 20, 940, 160);
             EXPECT_GT(look.brightness, sky.brightness + 40) << "the pale picture under the overlay";
             EXPECT_GT(Brighter(shot, plain, 0, 0, 960, 540), 2000);
         }},
        // The firework picture at full alpha, the colour drained to -60.
        {"firework-rain-30s", [] { return std::make_shared<FireworkRainAP>(); }, 30,
         [&](const PixelImage& shot) {
             const auto c = TestSupport::AtFromTop(shot, 480, 60);
             EXPECT_GT(c.r, c.b) << "the red picture in front of the blue sky box";
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, 150);
         }},
        // Rain from 47 s.
        {"welcome-50s", [] { return std::make_shared<WelcomeToOrvaneAnomaliesProvider>(); }, 50,
         [&](const PixelImage& shot) { EXPECT_GT(Brighter(shot, plain, 0, 0, 960, 540), 500) << "rain streaks"; }},
        // The stream faded in: the viewer line at the top left and the crowd along the bottom.
        {"rainbow-flavour-6s", [] { return std::make_shared<RainbowFlavourAP>(); }, 6,
         [&](const PixelImage& shot) {
             EXPECT_GT(Brighter(shot, plain, 20, 15, 330, 50), 100) << "the viewer line";
             EXPECT_GT(Brighter(shot, plain, 0, 420, 960, 540), 2000) << "the crowd";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelImage shot = FrameAt(c.make(), c.t);
        ASSERT_GT(shot.width, 0);
        SavePng(shot, std::string(c.name) + ".png");
        c.check(shot);
    }
}

} // namespace
