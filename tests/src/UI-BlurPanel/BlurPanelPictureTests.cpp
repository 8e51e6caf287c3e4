// The blurred backdrop drawn through OpenGL at 960 × 540: its source renders once per enable of the
// panel and not in later frames, and the panel shows the blurred picture. Skipped when no OpenGL
// context can be made.
#include "BlurPanelScene.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

namespace {

// 960 × 540.
class BlurPanelPicture : public TestSupport::PictureTest {};

TEST_F(BlurPanelPicture, TheBackdropIsCapturedOncePerEnableAndThenFrozen) {
    auto* camera = BlurTesting::MakeCamera("Main Camera", true);
    BlurTesting::MakePicture();
    auto* source = camera->GetComponent<Engine::BlurSource>();
    auto* panel = BlurTesting::MakePanel();
    Render(2);
    const int before = source->RenderCount();
    panel->GetGameObject()->SetActive(true);
    const auto shown = Render(30);
    EXPECT_EQ(source->RenderCount(), before + 1)
        << "one render for the enable, none in the 29 frames after it";
    SavePng(shown, "blurred-backdrop.png");

    // The panel shows the frozen blur: red on its left, blue on its right, a mix at the seam;
    // outside it, the sharp picture and the scene's own background again.
    const auto at = [&](int x, int y) { return shown.At(x, y); };
    EXPECT_GT(at(240, 270).r, 150);
    EXPECT_LT(at(240, 270).b, 110);
    EXPECT_GT(at(720, 270).b, 150);
    EXPECT_LT(at(720, 270).r, 110);
    EXPECT_TRUE(TestSupport::Near(at(20, 20), Engine::Color32::FromColor(BlurTesting::SceneBackground)));
    const auto seam = at(480, 270);
    EXPECT_GT(seam.r, 60);
    EXPECT_GT(seam.b, 60);

    // A second enable renders once more; an enable while an operation runs adds nothing.
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    Render(20);
    EXPECT_EQ(source->RenderCount(), before + 2);
}

} // namespace
