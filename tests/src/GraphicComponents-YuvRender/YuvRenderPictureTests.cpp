// YUV pictures drawn through OpenGL at 960 × 540 (a 1920 × 1080 canvas at half size) from Veximg
// containers, checked at the centres of their colour blocks against the containers' RGB decode,
// and saved. Skipped when no OpenGL context can be made.
#include "src/GraphicComponents/YuvRender/YuvRender.h"

#include "YuvPictures.h"
#include "tests/support/PictureTest.h"

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color32;
using Engine::PixelImage;

constexpr int Width = 960, Height = 540;
const Engine::Color Sky{0.2f, 0.3f, 0.35f, 1};

class YuvPicture : public TestSupport::PictureTest {
protected:
    YuvPicture() : PictureTest(Width, Height) {}
    // A picture's image, size canvas units, centred at x on the canvas.
    static GraphicComponents::YuvRender_Image* Show(Engine::Canvas* canvas, const std::string& name,
                                                    const std::vector<std::uint8_t>& bytes, float x,
                                                    Engine::Vector2 size) {
        auto* go = Engine::GameObject::CreateUI(name, canvas->GetTransform());
        go->SetActive(false);
        go->GetRectTransform()->SetSizeDelta(size);
        go->GetRectTransform()->SetAnchoredPosition({x, 0});
        go->AddComponent<Engine::Image>();
        auto* yuv = go->AddComponent<GraphicComponents::YuvRender_Image>();
        yuv->Img = std::make_shared<const Engine::TextAsset>(name, std::string(bytes.begin(), bytes.end()));
        go->SetActive(true);
        return yuv;
    }
};

// Compares the screen at the centre of every block of a picture drawn centred at canvas x with the
// given canvas size against the decode; transparent blocks must show the sky.
void ExpectBlocksMatch(const PixelImage& screen, const PixelImage& decoded, float x, Engine::Vector2 size,
                       bool alpha) {
    const float left = Width / 2.0f + x / 2 - size.x / 4, bottom = Height / 2.0f - size.y / 4;
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            const int px = static_cast<int>((bx + 0.5f) * decoded.width / 4),
                      py = static_cast<int>((by + 0.5f) * decoded.height / 3);
            const int sx = static_cast<int>(left + (px + 0.5f) * (size.x / 2) / decoded.width);
            const int sy = static_cast<int>(bottom + (py + 0.5f) * (size.y / 2) / decoded.height);
            const Color32 expected = alpha && bx == 3 ? Color32::FromColor(Sky) : decoded.At(px, py);
            EXPECT_TRUE(TestSupport::Near(screen.At(sx, sy), expected, 6)) << "block " << bx << "," << by;
        }
}

TEST_F(YuvPicture, PlanesDrawnByTheBT709ShadersMatchTheRgbDecode) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Scene");
    auto* sky = Engine::GameObject::CreateUI("Sky", canvas->GetTransform());
    sky->GetRectTransform()->SetSizeDelta({1920, 1080});
    sky->AddComponent<Engine::Image>()->SetColor(Sky);

    // Full range, even size, opaque; limited range, odd size, transparent right column.
    const auto full = YuvTesting::Pack(YuvTesting::Blocks(64, 48));
    const auto limited = YuvTesting::Pack(YuvTesting::Blocks(63, 47, true), true, true);
    const Engine::Vector2 size{768, 576};
    auto* left = Show(canvas, "full", full, -440, size);
    auto* right = Show(canvas, "limited", limited, 440, size);
    ASSERT_NE(left->MaterialInUse(), nullptr);
    ASSERT_NE(right->texAlpha, nullptr);
    EXPECT_EQ(left->texAlpha, nullptr) << "an opaque picture sets no _TexA";
    EXPECT_EQ(right->texU->Width(), 32) << "chroma of an odd width as the decoder gives it";

    const PixelImage screen = Render(3);
    ASSERT_EQ(screen.width, Width);
    SavePng(screen, "yuv-pictures.png");
    ExpectBlocksMatch(screen, Tools::Veximg::Unpack(full), -440, size, false);
    ExpectBlocksMatch(screen, Tools::Veximg::Unpack(limited), 440, size, true);
    // Between the pictures, the sky.
    EXPECT_TRUE(TestSupport::Near(screen.At(Width / 2, Height / 2), Color32::FromColor(Sky)));
}

} // namespace
