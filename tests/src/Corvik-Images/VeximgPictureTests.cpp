// The Veximg picture component drawn through OpenGL: it shows its picture, follows a new one, and
// gives its uses back.
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screenshot.h"
#include "engine/render/sdl/SdlDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Corvik/Images/VeximgManager.h"
#include "src/Corvik/Images/VeximgPicture.h"
#include "tests/support/GlSupport.h"
#include "tools/veximg/VeximgPacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Engine;
using Corvik::Images::VeximgManager;
using Corvik::Images::VeximgPicture;
using TestSupport::Near;

// Runs the engine with a hidden OpenGL window and checks a VeximgPicture by the pixels it draws
// and by the use counts the shared manager reports. The fixture starts the application on a
// virtual clock and shuts it down again, and Render steps frames and captures the last one. The
// test then follows one component from setting a picture, through replacing it, to destroying its
// object. Where no OpenGL context can be made the test is skipped.
constexpr int Width = 960, Height = 540;
const Color32 Red{220, 30, 30, 255}, Blue{30, 50, 220, 255}, Green{30, 200, 60, 255};

// A 16 x 16 picture, left half left, right half right, packed losslessly into a text asset.
std::shared_ptr<TextAsset> Picture(const std::string& name, Color32 left, Color32 right) {
    PixelImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.At(x, y) = x < 8 ? left : right;
    // Lossless packing keeps the two flat colours and the edge between them exact, so what Near
    // has to allow for comes from drawing alone.
    Tools::Veximg::PackOptions options;
    options.lossless = true;
    const auto bytes = Tools::Veximg::Pack(image, options);
    // Building the string from a range keeps zero bytes, at which a C string would end.
    return std::make_shared<TextAsset>(name, std::string(bytes.begin(), bytes.end()));
}

// The manager lists an image made from an asset under the asset's instance id and not its name, so
// the two assets named cover are counted apart. No entry reads as zero uses.
std::int32_t Uses(const TextAsset& asset) {
    const auto statistic = VeximgManager::Instance().GetStatistic();
    const auto found = statistic.find(std::to_string(asset.InstanceId()));
    return found == statistic.end() ? 0 : found->second;
}

class VeximgPictureDrawn : public ::testing::Test {
protected:
    void SetUp() override {
        SdlDriverOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Resizable = false;
        std::string reason;
        auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
        // Skipping leaves SetUp here and the test body is not run, but TearDown still is, hence
        // the started_ flag.
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        // Set before Initialize, so that TearDown also calls Shutdown when initialization stops
        // halfway.
        started_ = true;
        Application::Initialize(ApplicationOptions{.VirtualClock = true}, std::move(driver));
        // Time starts at 0 and is not taken from the real clock, so a slow machine draws the same
        // frames.
        Clock::SetVirtual(0);
    }
    void TearDown() override {
        if (started_)
            Application::Shutdown();
    }
    PixelImage Render(int frames, const std::string& file) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            // The request must come before the last Step, which draws the frame and fills
            // captured. With no frames to step, the result stays empty.
            if (i == frames - 1)
                Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Application::Step();
        }
        captured.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / file);
        return captured;
    }
    bool started_ = false;
};

TEST_F(VeximgPictureDrawn, ShowsItsPictureFollowsANewOneAndGivesItsUsesBack) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* object = GameObject::CreateUI("Picture", canvas->GetTransform());
    object->GetRectTransform()->SetSizeDelta({400, 400});
    object->AddComponent<Engine::Image>();
    auto* picture = object->AddComponent<VeximgPicture>();
    const auto first = Picture("cover", Red, Blue);
    // Another file of the same name (another folder's "cover"): a picture of its own.
    const auto second = Picture("cover", Green, Green);
    // Setting the picture before the first frame only stores it; the image is loaded once the
    // component starts during Render.
    picture->SetImage(first);
    EXPECT_EQ(picture->Img(), nullptr) << "loads when it starts";

    const PixelImage shown = Render(3, "veximg-picture.png");
    // Fatal, because the pixel reads below need an image that has pixels.
    ASSERT_FALSE(shown.Empty());
    ASSERT_NE(picture->Img(), nullptr);
    EXPECT_EQ(Uses(*first), 1);
    // The samples lie 50 pixels to either side of the centre, one in each half of the picture. At
    // one pixel per unit the 400 wide rectangle would reach 200 pixels out and cover the third
    // sample at 150, so the check relies on the canvas being drawn scaled down in this window.
    EXPECT_TRUE(Near(shown.At(Width / 2 - 50, Height / 2), Red));
    EXPECT_TRUE(Near(shown.At(Width / 2 + 50, Height / 2), Blue));
    EXPECT_FALSE(Near(shown.At(Width / 2 + 150, Height / 2), Blue)) << "the picture spans its rectangle only";

    picture->SetImage(second);
    const PixelImage changed = Render(2, "veximg-picture-changed.png");
    // Replacing the picture must release the old image as well as take the new one, or its count
    // would stay at 1.
    EXPECT_EQ(Uses(*first), 0);
    EXPECT_EQ(Uses(*second), 1);
    EXPECT_TRUE(Near(changed.At(Width / 2 - 50, Height / 2), Green));
    EXPECT_TRUE(Near(changed.At(Width / 2 + 50, Height / 2), Green));

    // Destroys the object at once, so the released use can be checked without stepping another
    // frame.
    Object::DestroyImmediate(object);
    EXPECT_EQ(Uses(*second), 0);
}

} // namespace
