// The song anomalies on screen: a play camera over a coloured sky box and a bright bar for the
// field, the play scene's anomaly canvases, and each registered provider run by the anomaly manager
// to a chosen chart time. Every frame is saved beside the same frame without the provider and
// checked at a few places.
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/DovezevureAP.h"
#include "src/Anomalies/Providers/DuvorudIzoAnomaliesProvider.h"
#include "src/Anomalies/Providers/FireworkRainAP.h"
#include "src/Anomalies/Providers/FirstAnniversaryAP.h"
#include "src/Anomalies/Providers/InnocentWhiteAP.h"
#include "src/Anomalies/Providers/OiiaiAnomaliesProvider.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Anomalies/Providers/RainCityAnomaliesProvider.h"
#include "src/Anomalies/Providers/RainbowFlavourAP.h"
#include "src/Anomalies/Providers/ReiAP.h"
#include "src/Anomalies/Providers/SmallAnomalies.h"
#include "src/Anomalies/Providers/SundownAnomaliesProvider.h"
#include "src/Anomalies/Providers/YuNvAnomaliesProvider.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GameLock/GameLockSources.h"
#include "src/GamePlay/HitObject.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/AnomalySceneObjects.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/PictureTest.h"
#include "tests/support/TestSupport.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;
using Engine::PixelImage;
using Level = General::Catalogue::BeatmapObject::DifficultyObject;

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

// Best records by chart id; marks come from the real save.
class Records final : public GameLock::SaveSource {
public:
    std::map<std::string, GameLock::ChartRecord, std::less<>> records;
    bool HasMark(std::string_view mark) const override { return PlayerFile::PlayerFile::HasMark(mark); }
    std::optional<GameLock::ChartRecord> GetRecord(std::string_view chartId) const override {
        const auto it = records.find(chartId);
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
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
        records_ = std::make_shared<Records>();
        GameLock::InstallSave(records_);
        Modifiers::ModifierManager::ClearModifiers();
        Charts::BeatmapLoader::Delay = 0;
        auto& services = ProviderServices::Current();
        services.LoadVeximg = [](const std::string& uri) {
            // The anomaly pictures in colours of their own: warm for Sundown, pale for the snow,
            // violet for Rei's backdrop, pink for Honoka's cut-in, green for the illustrations of
            // the catalogue, red for the fireworks.
            const auto has = [&uri](const char* part) { return uri.find(part) != std::string::npos; };
            const Engine::Color32 colour = has("Sundown")      ? Engine::Color32{200, 110, 50, 255}
                                           : has("iw-")        ? Engine::Color32{190, 200, 215, 255}
                                           : has("Rei/")       ? Engine::Color32{90, 30, 120, 255}
                                           : has("Character/") ? Engine::Color32{240, 150, 190, 255}
                                           : has("Visit")      ? Engine::Color32{60, 170, 90, 255}
                                                               : Engine::Color32{190, 40, 60, 255};
            return Veximg(uri, colour);
        };
        services.LoadTrack = [](const std::string&) { return std::make_shared<SilentTrack>(); };
        services.SkyBoxTexture = [this] { return skyBox_->GetSprite()->GetTexture(); };
        services.CreateSkyBoxTexture = [](Corvik::Images::Veximg& picture) {
            return picture.CreateRGBA32Texture2DUnmanaged();
        };
        services.SetSkyBox = [this](const std::shared_ptr<Engine::Texture2D>& texture) { ShowSkyBox(texture); };
        Catalogue();
        // Scene templates as the composed program makes them: registered by path, asked for by URI.
        services.InstantiateTemplate = [this](const std::string& uri) {
            Engine::GameObject* made =
                Engine::Templates::Instantiate(std::string_view(uri).substr(std::string_view("resources:///").size()));
            spawned_.emplace_back(made); // gone with the scene, unless the provider destroyed it first
            return made;
        };
        ZodedIrazozAP::RegisterParticleTemplate();
        ReiAP::RegisterParticleTemplates();
        services.SongLength = [] { return SongLength; };
        services.SweetDreamCharacter = [] { return std::pair<std::string, std::string>("honoka", "default"); };
    }
    void TearDown() override {
        if (!Started())
            return;
        ProviderServices::Current() = {};
        notes_.clear();
        GamePlay::HitObject::All().clear();
        DovezevureAP::ClearRecord();
        General::Catalogue::BeatmapUtils::Reset();
        Audio::AudioTimeUpdater::PlaySpeed = 1;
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
    // The frame at chart time t, with the provider prepared for the level and run to it (none: the
    // plain scene), after frames frames there.
    PixelImage FrameAt(std::shared_ptr<IAnomaliesProvider> provider, float t, const Level& level = {}, int frames = 30) {
        // The play starts at the song's beginning.
        Audio::AudioTimeUpdater::SetTime(0);
        BuildScene();
        if (provider) {
            manager_->Prepare(provider, level);
            manager_->Initialize();
        }
        // The scene is on screen a while before the script reaches its objects, as in a play.
        Render(5);
        Audio::AudioTimeUpdater::SetTime(t);
        PixelImage image;
        // The manager runs the timings in its frame update, as in a play.
        image = Render(frames);
        if (provider)
            provider->Dispose();
        for (Engine::GameObject* root : roots_)
            Engine::Object::Destroy(root);
        for (const Engine::Ref<Engine::GameObject>& made : spawned_)
            if (Engine::GameObject* alive = made.Get())
                Engine::Object::Destroy(alive);
        spawned_.clear();
        Render(1);
        return image;
    }

    // The songs whose charts and illustrations the providers look up: the side story's two, the
    // anniversary's three visits and the RainCity key song.
    static void Catalogue() {
        using namespace General::Catalogue;
        auto chapter = std::make_shared<ChapterData>();
        chapter->ChapterID = "All";
        const auto song = [&](const std::string& id, const std::string& chart) {
            auto s = std::make_shared<BeatmapObject>();
            s->SongID = id;
            s->SharingMetaData.IllustrationUri = "resources:///Visit/" + id;
            Level level;
            level.Difficulty = "Drizzle";
            level.BeatmapID = chart;
            level.DifficultyValue = "10";
            s->Levels.push_back(level);
            chapter->Songs.push_back(s);
        };
        song(DovezevureAP::SongID, "dovezevure-drizzle");
        song(DovezevureAP::ReiSongID, "rei-drizzle");
        for (const std::string& chart : FirstAnniversaryAP().rwID)
            song("visit-" + chart, chart);
        song("rain-city-key-song", RainCityAnomaliesProvider::KeyChart);
        BeatmapUtils::Initialize({chapter});
    }

    // A chart of count notes, every one judged at that level, as the chart loader registers them.
    void Chart(std::size_t count, GamePlay::JudgeLevel level) {
        notes_.clear();
        GamePlay::HitObject::All().clear();
        for (std::size_t i = 0; i < count; ++i) {
            notes_.push_back(std::make_unique<GamePlay::TapController>());
            notes_.back()->JudgeLevel = level;
            GamePlay::HitObject::All().push_back(notes_.back().get());
        }
    }

    static constexpr float SongLength = 140;
    std::shared_ptr<Records> records_;
    std::vector<std::unique_ptr<GamePlay::TapController>> notes_;
    AnomaliesManager* manager_ = nullptr;
    std::vector<Engine::GameObject*> roots_;
    std::vector<Engine::Ref<Engine::GameObject>> spawned_;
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

// Pixels of the region brighter than the region's mean by more than margin (streaks of rain,
// patches of fog).
int Streaks(const PixelImage& image, int x0, int y0, int x1, int y1, double margin = 12) {
    const double mean = LookOf(image, x0, y0, x1, y1).brightness;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = TestSupport::AtFromTop(image, x, y);
            n += (c.r + c.g + c.b) / 3.0 > mean + margin ? 1 : 0;
        }
    return n;
}
double Brightness(Engine::Color32 c) { return (c.r + c.g + c.b) / 3.0; }
// How far apart two pixels are, summed over the channels.
int Distance(Engine::Color32 a, Engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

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
        // The chart's level as the play prepares the provider for, and the frames rendered at t.
        Level level = {};
        int frames = 30;
        // The chart and the records the provider's gate and script read.
        std::function<void()> before = {};
    };
    Level story, drizzle;
    story.Difficulty = "Drizzle_Story";
    drizzle.Difficulty = "Drizzle";
    // Played with Downpour after grade C on the key song.
    const auto rainCityRoute = [this] {
        Modifiers::ModifierManager::Set(Modifiers::Modifier::Downpour, true);
        records_->records[RainCityAnomaliesProvider::KeyChart].BestLevel = 6;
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
        // The green motes from 5 s, rising over the field.
        {"zoded-irazoz-9s",
         [] {
             ZodedIrazozAP::Enabled = true; // as the main menu's launcher leaves it
             return std::make_shared<ZodedIrazozAP>();
         },
         9,
         [&](const PixelImage& shot) {
             int green = 0;
             for (int y = 0; y < 540; ++y)
                 for (int x = 0; x < 960; ++x) {
                     const auto c = TestSupport::AtFromTop(shot, x, y), p = TestSupport::AtFromTop(plain, x, y);
                     green += c.g > p.g + 40 && c.g - p.g > c.b - p.b + 20 ? 1 : 0;
                 }
             EXPECT_GT(green, 300) << "green motes";
         },
         {}, 30, {}},
        // A second and a half into the slow-down after the sixteen barks: the picture bent and
        // three quarters grey.
        {"oiiai-slowing", [] { return std::make_shared<OiiaiAnomaliesProvider>(); }, 40,
         [&](const PixelImage& shot) {
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, sky.colour * 0.5) << "grey";
             for (const auto& [x, y] : {std::pair{5, 5}, {954, 5}, {5, 534}, {954, 534}})
                 EXPECT_LT(Brightness(TestSupport::AtFromTop(shot, x, y)), 10) << "bent off the corner " << x << ", " << y;
             EXPECT_GT(Brightness(TestSupport::AtFromTop(shot, 480, 60)), 50) << "the middle stays";
         },
         {}, 90,
         [this] {
             Chart(117, GamePlay::JudgeLevel::Perfect);
             records_->records[OiiaiAnomaliesProvider::GateChart].BestLevel = 4; // grade A
         }},
        // Drained from 101.605 s to the song's end (140 s), the fringe full from 112.284 s.
        {"duvorud-izo-125s", [] { return std::make_shared<DuvorudIzoAnomaliesProvider>(); }, 125,
         [&](const PixelImage& shot) {
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, sky.colour * 0.6) << "drained";
             // Past both ends of the bar its colours spread apart over the band.
             const auto band = TestSupport::AtFromTop(shot, 60, 270);
             EXPECT_GT(Distance(TestSupport::AtFromTop(shot, 180, 270), band), 60) << "fringe at the left end";
             EXPECT_GT(Distance(TestSupport::AtFromTop(shot, 782, 270), band), 60) << "fringe at the right end";
         },
         {}, 30, {}},
        // The bottom of the first colour dip.
        {"rain-city-43.8s", [] { return std::make_shared<RainCityAnomaliesProvider>(); }, 43.828f,
         [&](const PixelImage& shot) {
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, sky.colour * 0.2) << "grey";
         },
         drizzle, 30, rainCityRoute},
        // After the turn: bright, contrasty and foggy.
        {"rain-city-70s", [] { return std::make_shared<RainCityAnomaliesProvider>(); }, 70,
         [&](const PixelImage& shot) {
             const Look look = LookOf(shot, 20, 20, 940, 160);
             EXPECT_GT(look.brightness, sky.brightness + 60) << "bright";
             EXPECT_GT(Streaks(shot, 20, 20, 940, 160), 3000) << "drifting fog patches over the sky";
             EXPECT_LT(Streaks(shot, 20, 20, 940, 160), 50000) << "not one white screen";
         },
         drizzle, 30, rainCityRoute},
        // Five seconds into the rain: both covers and the rain streaks.
        {"yu-nv-125s", [] { return std::make_shared<YuNvAnomaliesProvider>(); }, 125,
         [&](const PixelImage& shot) {
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, sky.colour * 0.5) << "the sky box covered";
             EXPECT_LT(Brightness(TestSupport::AtFromTop(shot, 480, 270)),
                       Brightness(TestSupport::AtFromTop(plain, 480, 270)) - 40) << "the field darkened";
             // Its drops are pale and mostly clear.
             EXPECT_GT(Streaks(shot, 0, 0, 960, 170, 4), 300) << "rain streaks";
         },
         {}, 30, {}},
        // The second visit: the visited chart's illustration behind the field under a warm bloom.
        {"first-anniversary-60s", [] { return std::make_shared<FirstAnniversaryAP>(); }, 60,
         [&](const PixelImage& shot) {
             const auto top = TestSupport::AtFromTop(shot, 480, 60);
             EXPECT_GT(top.g, top.b + 50) << "the visited chart's green illustration behind the field";
             // The illustration's light band is (120, 230, 150).
             EXPECT_GT(LookOf(shot, 20, 200, 940, 340).brightness, (120 + 230 + 150) / 3.0 + 30) << "the bloom";
             const auto band = TestSupport::AtFromTop(shot, 60, 300);
             EXPECT_GT(band.r - 120, band.b - 150 + 20) << "the bloom's warm colour (227, 122, 88)";
         },
         {}, 30, {}},
        // The grey passage under the old television.
        {"first-anniversary-95s", [] { return std::make_shared<FirstAnniversaryAP>(); }, 95,
         [&](const PixelImage& shot) {
             EXPECT_LT(LookOf(shot, 20, 20, 940, 160).colour, 3) << "grey";
             EXPECT_LT(Brightness(TestSupport::AtFromTop(shot, 10, 530)),
                       Brightness(TestSupport::AtFromTop(shot, 480, 60)) - 20) << "the old screen's dark corners";
         },
         {}, 30, {}},
        // Rei's first beat of grey under the closing vignette and the warp.
        {"rei-20.3s", [] { return std::make_shared<ReiAP>(); }, 20.3f,
         [&](const PixelImage& shot) {
             // Dovezevure's picture (green, a spread of 110) behind the field, greyed.
             const auto top = TestSupport::AtFromTop(shot, 480, 40);
             EXPECT_GT(top.g, top.b) << "Dovezevure's picture in place of the blue sky box";
             EXPECT_LT(LookOf(shot, 380, 20, 580, 160).colour, 110 * 0.5) << "grey";
             EXPECT_LT(Brightness(TestSupport::AtFromTop(shot, 10, 10)), Brightness(top) * 0.4) << "the vignette";
             // The plain bar spans x 192 to 768: the warp swings its row sideways.
             const auto left = TestSupport::AtFromTop(shot, 186, 270), right = TestSupport::AtFromTop(shot, 765, 270);
             EXPECT_GT(left.r, left.b + 20) << "the bar swung left";
             EXPECT_LT(right.r, right.b + 20) << "the bar swung left";
         },
         {}, 30, {}},
        // After the title turns Rei's: the chart's own sky box again, crimson shards thrown out from
        // the middle and pale streaks shooting up.
        {"rei-100s", [] { return std::make_shared<ReiAP>(); }, 100,
         [&](const PixelImage& shot) {
             int crimson = 0;
             for (int y = 0; y < 540; ++y)
                 for (int x = 0; x < 960; ++x) {
                     const auto c = TestSupport::AtFromTop(shot, x, y), p = TestSupport::AtFromTop(plain, x, y);
                     crimson += c.r > p.r + 60 && c.r > c.g + 60 ? 1 : 0;
                 }
             EXPECT_GT(crimson, 300) << "the shards";
         },
         {}, 90, {}},
        // The final backdrop with Honoka's cut-in in the rain.
        {"rei-174.5s", [] { return std::make_shared<ReiAP>(); }, 174.5f,
         [&](const PixelImage& shot) {
             const Look backdrop = LookOf(shot, 20, 20, 500, 160);
             const auto c = TestSupport::AtFromTop(shot, 300, 60);
             EXPECT_GT(c.r, c.b) << "the violet backdrop over the sky box";
             EXPECT_GT(LookOf(shot, 560, 170, 940, 380).brightness, backdrop.brightness + 25) << "Honoka's cut-in";
             EXPECT_GT(Streaks(shot, 20, 400, 500, 530), 100) << "rain streaks";
         },
         {}, 30, {}},
        // Glitching after the turn at beat 204: the hue turned and the fringe full.
        {"dovezevure-85s", [] { return std::make_shared<DovezevureAP>(); }, 85,
         [&](const PixelImage& shot) {
             const auto top = TestSupport::AtFromTop(shot, 480, 60);
             EXPECT_GT(top.g, top.b + 40) << "the blue sky box turned green";
             const auto band = TestSupport::AtFromTop(shot, 60, 270);
             EXPECT_GT(Distance(TestSupport::AtFromTop(shot, 180, 270), band), 60) << "fringe at the left end";
         },
         story, 30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            c.before();
        const PixelImage shot = FrameAt(c.make(), c.t, c.level, c.frames);
        ASSERT_GT(shot.width, 0);
        SavePng(shot, std::string(c.name) + ".png");
        c.check(shot);
        Modifiers::ModifierManager::ClearModifiers();
    }
}

} // namespace
