// The backdrop's operation headless: the camera cleared to black only while the picture is taken,
// the source frozen afterwards, one operation at a time, a dedicated camera switched on only for
// the capture, and the retries when no source can be found.
#include "BlurPanelScene.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each test here builds a camera and an inactive panel, sets the panel's options, and then
// activates it, because activation starts the capture at once, inside SetActive. State is checked
// a first time before any frame has run, while the capture is open, and again after Frames has let
// it finish. The engine is started afresh for each test with a virtual clock.
class BlurPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::TaskScheduler::Install();
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        // The stderr switch is a static setting, so it is turned back on here for whatever runs
        // next in the same process.
        Engine::Log::SetStderrEnabled(true);
    }
    static void Frames(int n) { Engine::Application::RunFrames(n); }
};

TEST_F(BlurPanelTest, TheMainCameraClearsToBlackOnlyWhileThePictureIsTaken) {
    auto* camera = BlurTesting::MakeCamera("Main Camera", true);
    auto* source = camera->GetComponent<Engine::BlurSource>();
    auto* panel = BlurTesting::MakePanel();
    panel->GetGameObject()->SetActive(true);
    // Inside the enable: the panel found the camera below the popups and enabled its source.
    ASSERT_TRUE(panel->operating);
    EXPECT_EQ(panel->cam.Get(), camera);
    // MakePanel was called without a source, so the image can only have got this one from the
    // panel's own search.
    EXPECT_EQ(panel->image->Source(), source);
    EXPECT_TRUE(source->Enabled());
    // The update rate moves together with Enabled: infinite while the capture is open, 0 once
    // frozen.
    EXPECT_EQ(source->MaxUpdateRate(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(camera->ClearFlags(), Engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->BackgroundColor(), (Engine::Color{0, 0, 0, 1}));
    Frames(2);
    EXPECT_FALSE(panel->operating);
    EXPECT_FALSE(source->Enabled()) << "frozen";
    EXPECT_EQ(source->MaxUpdateRate(), 0.0f);
    // MakeCamera set Skybox and a colour other than black, so a camera left in its capture state
    // would fail here.
    EXPECT_EQ(camera->ClearFlags(), Engine::CameraClearFlags::Skybox);
    EXPECT_EQ(camera->BackgroundColor(), BlurTesting::SceneBackground);
}

TEST_F(BlurPanelTest, HidingItselfDoesNotStartASecondOperation) {
    auto* camera = BlurTesting::MakeCamera("Main Camera", true);
    auto* source = camera->GetComponent<Engine::BlurSource>();
    auto* panel = BlurTesting::MakePanel();
    // This has to be set before the activation below, since the panel already hides itself within
    // that SetActive call.
    panel->HideSelfWhenOperate = true;
    panel->GetGameObject()->SetActive(true);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf()) << "hidden while the picture is taken";
    // The operation goes on while its own object is inactive, and ends by activating that object
    // again.
    Frames(3);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->operating) << "the re-activation found the operation running and left it alone";
    EXPECT_FALSE(source->Enabled());
}

TEST_F(BlurPanelTest, ADedicatedCameraIsActiveOnlyDuringTheCapture) {
    BlurTesting::MakeCamera("Main Camera", true);
    auto* dedicated = BlurTesting::MakeCamera("Backdrop Camera", false);
    // Starting inactive means that only the panel can have switched this camera on. The main
    // camera also has a source, so the check of cam shows that the source given to the image wins.
    dedicated->GetGameObject()->SetActive(false);
    auto* panel = BlurTesting::MakePanel(dedicated->GetComponent<Engine::BlurSource>());
    panel->OperateWholeCamera = true;
    panel->GetGameObject()->SetActive(true);
    EXPECT_TRUE(dedicated->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->cam.Get(), dedicated);
    Frames(2);
    EXPECT_FALSE(dedicated->GetGameObject()->ActiveSelf());
    EXPECT_EQ(dedicated->ClearFlags(), Engine::CameraClearFlags::Skybox);
}

TEST_F(BlurPanelTest, WithoutAnySourceItRetriesFiveFramesAndGivesTheCameraBack) {
    auto* camera = BlurTesting::MakeCamera("Main Camera", true);
    // Only the component is destroyed, and before the panel looks for it; the camera itself stays
    // valid for the later checks.
    Engine::Object::DestroyImmediate(camera->GetComponent<Engine::BlurSource>());
    auto* panel = BlurTesting::MakePanel();
    panel->GetGameObject()->SetActive(true);
    Frames(5);
    EXPECT_TRUE(panel->operating) << "five retries, one frame each";
    EXPECT_EQ(camera->ClearFlags(), Engine::CameraClearFlags::SolidColor);
    // The operation is still open after frame 5 and has to be over by frame 7, with the camera
    // restored although no picture was taken.
    Frames(2);
    EXPECT_FALSE(panel->operating);
    EXPECT_EQ(camera->ClearFlags(), Engine::CameraClearFlags::Skybox);
    EXPECT_EQ(camera->BackgroundColor(), BlurTesting::SceneBackground);
}

} // namespace
