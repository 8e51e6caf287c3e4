// Video pictures drawn through OpenGL: a generated clip on a UI raw image and on a sprite shows a
// known frame's colours at known pixels, upright (skipped where no GL context can be made).
#include "VideoTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine {
namespace {

using TestSupport::Near;
using VideoTest::DefaultClipFile;
using VideoTest::FrameLuma;
using VideoTest::StepDecoded;
using VideoTest::WaitPrepared;

// What a studio-range grey shows as.
std::uint8_t GreyOf(int luma) {
    // Stretches 16..235 onto 0..255: frame 30 has luma 136, and 120 * 255 / 219 rounds to 140.
    return static_cast<std::uint8_t>(std::lround((luma - 16) * 255.0 / 219.0));
}

// Adds to the GL fixture a one-frame capture and a player parked on a chosen picture, so the tests
// can compare window pixels with values worked out from the frame number.
class VideoPicture : public RenderTest::GlRenderFixture {
protected:
    PixelImage Capture() {
        PixelImage captured;
        // The callback writes into the local by reference, so the capture has to be delivered
        // during the single Step that follows.
        Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
        Application::Step();
        return captured;
    }
    // A paused player showing frame of the test clip.
    VideoPlayer* ShowFrame(int frame) {
        auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->SetClip(VideoClip::FromFile(DefaultClipFile()));
        player->Prepare();
        EXPECT_TRUE(WaitPrepared(*player));
        // A picture's start time: frame 30 is at 1.2 s. Play was not called, so the steps below
        // bring up the sought picture without moving on from it.
        player->SetTime(frame / 25.0);
        for (int i = 0; i < 3; ++i)
            StepDecoded(*player);
        // An EXPECT, since the ASSERT macros only work in functions that return void.
        EXPECT_EQ(player->Frame(), frame);
        return player;
    }
};

TEST_F(VideoPicture, AFrameOnARawImageShowsItsColoursUpright) {
    VideoPlayer* player = ShowFrame(30);
    Canvas* canvas = UIFactory::CreateCanvas("Video Canvas");
    auto* image = GameObject::CreateUI("Video Image", canvas->GetTransform())->AddComponent<RawImage>();
    RectTransform* rt = image->GetGameObject()->GetRectTransform();
    // Anchors at opposite corners with no offsets stretch the image over the whole canvas, so a
    // fraction of the window is the same fraction of the picture.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    player->SetTargetImage(image);
    const PixelImage shot = Capture();
    ASSERT_EQ(shot.width, width_);
    shot.WritePng(RenderTest::OutputPath("video-raw-image.png"));
    const std::uint8_t grey = GreyOf(FrameLuma(30));
    // At counts rows from the bottom, so three quarters up lies in the grey half; an upside-down
    // picture would give red here.
    EXPECT_TRUE(Near(shot.At(width_ / 2, height_ * 3 / 4), {grey, grey, grey, 255}, 6))
        << "upper half: the frame's grey";
    EXPECT_TRUE(Near(shot.At(width_ / 2, height_ / 4), {255, 0, 0, 255}, 8)) << "lower half: red";

    // Playing on moves the picture with the clock.
    player->Play();
    for (int i = 0; i < 12; ++i)
        StepDecoded(*player);
    const PixelImage later = Capture();
    // Read after the capture, because Capture steps the engine once more and the picture may
    // change in that step.
    const std::int64_t shown = player->Frame();
    EXPECT_GT(shown, 30);
    const std::uint8_t laterGrey = GreyOf(FrameLuma(static_cast<int>(shown)));
    EXPECT_TRUE(Near(later.At(width_ / 2, height_ * 3 / 4), {laterGrey, laterGrey, laterGrey, 255}, 6));
}

TEST_F(VideoPicture, AFrameThroughASpriteMaterialShowsTheSameColours) {
    VideoPlayer* player = ShowFrame(12);
    RenderTest::MakeCamera(static_cast<float>(height_) / 2);
    auto* renderer = GameObject::Create("Video Sprite")->AddComponent<SpriteRenderer>();
    const auto& luma = player->LumaTexture();
    // The sprite's 64 texels at 64 / height_ per unit make it height_ units tall, twice the value
    // given to the camera. It fills the view's height, and the same sample points serve as for the
    // raw image.
    renderer->SetSprite(Sprite::Create(luma, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 64.0f / height_));
    // The sprite itself only has the luma plane, so the red in the lower half can only come out if
    // the player's material adds the chroma.
    renderer->SetSharedMaterial(player->GetMaterial());
    const PixelImage shot = Capture();
    shot.WritePng(RenderTest::OutputPath("video-sprite.png"));
    const std::uint8_t grey = GreyOf(FrameLuma(12));
    EXPECT_TRUE(Near(shot.At(width_ / 2, height_ * 3 / 4), {grey, grey, grey, 255}, 6));
    EXPECT_TRUE(Near(shot.At(width_ / 2, height_ / 4), {255, 0, 0, 255}, 8));
}

} // namespace
} // namespace Engine
