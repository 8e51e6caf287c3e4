// The transfer capture through OpenGL at 960 × 540: the main camera's picture taken once and shown
// by the next scene's background image after the picture behind it changed. Skipped when no
// OpenGL context can be made.
#include "src/General/ScreenFit/ScreenFit.h"

#include "tests/support/PictureTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace {

constexpr int Width = 960, Height = 540;

class TransferCapture : public TestSupport::PictureTest {
protected:
    TransferCapture() : PictureTest(Width, Height) {}
};

TEST_F(TransferCapture, TheNextScenesBackgroundShowsTheCapturedPicture) {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.7f);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.1f, 0.5f, 0.2f, 1});
    // A yellow square in the middle of the view.
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel32(x, y, {240, 210, 40, 255});
    texture->Apply();
    auto* square = Engine::GameObject::Create("Square")->AddComponent<Engine::SpriteRenderer>();
    square->SetSprite(Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 2));
    Render(2);
    General::TransferSceneBackground::CaptureOnce();
    ASSERT_NE(General::TransferSceneBackground::Capture(), nullptr);
    EXPECT_EQ(General::TransferSceneBackground::Capture()->Width(), Width);
    EXPECT_EQ(General::TransferSceneBackground::Capture()->Height(), Height);

    // The next scene: the square gone, the camera clearing to grey, the capture over everything.
    Engine::Object::Destroy(square->GetGameObject());
    camera->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Next Scene");
    auto* backgroundObject = Engine::GameObject::CreateUI("Background", canvas->GetTransform());
    backgroundObject->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* background = backgroundObject->AddComponent<Engine::RawImage>();
    auto* holder = Engine::GameObject::Create("Transfer");
    holder->SetActive(false);
    holder->AddComponent<General::TransferSceneBackground>()->Background = background;
    holder->SetActive(true);
    const auto shown = Render(2);
    SavePng(shown, "transfer-background.png");
    EXPECT_TRUE(TestSupport::Near(shown.At(480, 270), Engine::Color32{240, 210, 40, 255}, 8))
        << "the captured square";
    EXPECT_TRUE(TestSupport::Near(shown.At(40, 40), Engine::Color32::FromColor({0.1f, 0.5f, 0.2f, 1}), 8))
        << "the captured background, not today's grey";

    Engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(General::TransferSceneBackground::Capture(), nullptr) << "a capture is shown by one scene only";
}

} // namespace
