// Screen fitting and camera components on fixed screens: safe-area viewports and the play field's
// 2:1 limit, background scaling, render-texture sizes per graphics tier, camera switching, the
// transfer capture's background and the low-frame-rate switch.
#include "src/General/ScreenFit/ScreenFit.h"

#include "QuentaFixture.h"
#include "tests/support/DisplaySupport.h"

#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/Quenta/Event/EventBus.h"

namespace {

using General::SafeAreaFit;

// A screen with a safe area of its own.
class NotchedDisplay final : public Engine::DisplayInfoBackend {
public:
    NotchedDisplay(int w, int h, Engine::Rect safe) : w_(w), h_(h), safe_(safe) {}
    int ScreenWidth() const override { return w_; }
    int ScreenHeight() const override { return h_; }
    float Dpi() const override { return 400; }
    double RefreshRate() const override { return 60; }
    // In pixels of the same screen: {100, 0, 2200, 1080} on a 2400 wide screen leaves 100 free at
    // either side.
    Engine::Rect SafeArea() const override { return safe_; }

private:
    int w_, h_;
    Engine::Rect safe_;
};

class ScreenFitTest : public QuentaTest::EngineFixture {
protected:
    // The settings source, graphics tier and display backend are static and would carry over into
    // the next test. The tier test, for one, ends at tier 1.
    void TearDown() override {
        SafeAreaFit::SetSettingsSource(nullptr);
        General::RTCamera::SetGraphicsTier(3);
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        EngineFixture::TearDown();
    }
    static void Screen(int w, int h, Engine::Rect safe) {
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<NotchedDisplay>(w, h, safe));
    }
    // The object stays inactive until the camera is added and the flag is set, so the fitter first
    // becomes active with both in place. The viewport can then be read without running a frame.
    static Engine::Camera* Fitted(bool gamePlay) {
        auto* go = Engine::GameObject::Create("cam");
        go->SetActive(false);
        auto* cam = go->AddComponent<Engine::Camera>();
        go->AddComponent<SafeAreaFit>()->IsGamePlayCamera = gamePlay;
        go->SetActive(true);
        return cam;
    }
};

// The tolerance takes up float rounding in quotients such as 100 / 2400.
void ExpectRect(Engine::Rect actual, Engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

TEST_F(ScreenFitTest, APlayFieldCameraIsKeptAtTwoToOneOnAWideScreen) {
    Screen(2400, 1080, {0, 0, 2400, 1080});
    // Set before the cameras are made, because a fitter already applies the settings when it is
    // activated. This pair of flags limits the play field only; the next test swaps them to follow
    // the safe area.
    SafeAreaFit::SetSettingsSource([] { return General::SafeAreaSettings{false, true}; });
    auto* field = Fitted(true);
    auto* other = Fitted(false);
    // Twice the height is 2160, and 2160 / 2400 = 0.9 of the width. The remaining 0.1 is split
    // evenly, 0.05 to each side.
    ExpectRect(field->ViewportRect(), {0.05f, 0, 0.9f, 1});
    ExpectRect(other->ViewportRect(), {0, 0, 1, 1});
    // The uncut camera shows 2400 / 1080 = 2.22, which is wider than 2:1.
    EXPECT_TRUE(SafeAreaFit::IsFitNeeded(*other));
    EXPECT_FALSE(SafeAreaFit::IsFitNeeded(*field)) << "exactly 2:1 needs no fit";
    EXPECT_EQ(SafeAreaFit::ActiveFitters().size(), 2u);
    // Destroyed at once, so the list of active fitters can be checked without waiting for a frame.
    Engine::Object::DestroyImmediate(other->GetGameObject());
    EXPECT_EQ(SafeAreaFit::ActiveFitters().size(), 1u);
}

TEST_F(ScreenFitTest, FittersFollowTheSafeAreaAndUpdateFittersResetsThemWithOneEvent) {
    Screen(2400, 1080, {100, 0, 2200, 1080});
    SafeAreaFit::SetSettingsSource([] { return General::SafeAreaSettings{true, false}; });
    auto* cam = Fitted(false);
    ExpectRect(cam->ViewportRect(), {100.0f / 2400, 0, 2200.0f / 2400, 1});
    int events = 0;
    // The listener takes a plain function pointer, which cannot capture, so the handler reaches
    // the local count through a static pointer.
    static int* counter = nullptr;
    counter = &events;
    auto listener = Quenta::EventListener<General::OnSafeAreaChangeEvent>::Of(
        +[](General::OnSafeAreaChangeEvent) { ++*counter; });
    Quenta::EventBus::Instance().Subscribe(listener);
    // True widens every fitter to the full screen, and false further down applies the safe area
    // again.
    SafeAreaFit::UpdateFitters(true);
    ExpectRect(cam->ViewportRect(), {0, 0, 1, 1});
    EXPECT_EQ(events, 1);
    SafeAreaFit::UpdateFitters(false);
    ExpectRect(cam->ViewportRect(), {100.0f / 2400, 0, 2200.0f / 2400, 1});
    // The handler writes through a pointer to a local of this test, so it has to be off the bus
    // before the test returns.
    Quenta::EventBus::Instance().UnSubscribe(listener);
}

TEST_F(ScreenFitTest, OnTheDesktopTheSafeAreaIsTheWholeWindow) {
    Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
    SafeAreaFit::SetSettingsSource([] { return General::SafeAreaSettings{true, true}; });
    // 1920 / 1080 is 1.78, below the 2:1 limit, so the play field is not cut either.
    ExpectRect(Fitted(true)->ViewportRect(), {0, 0, 1, 1});
}

TEST_F(ScreenFitTest, ABackgroundIsEnlargedOnScreensNarrowerThanIt) {
    struct Case {
        int w, h;
        Engine::Vector2 size;
    };
    // The background is 16:9. On a 4:3 screen it grows by 1.778 / 1.333 = 1.333 in both
    // directions, from 1920 × 1080 to 2560 × 1440. The 2400 × 1080 screen is wider than the
    // background, so the size stays.
    for (const auto& [w, h, expected] : {Case{1440, 1080, {2560, 1440}}, Case{2400, 1080, {1920, 1080}}}) {
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(w, h));
        auto* go = Engine::GameObject::CreateUI("bg");
        go->SetActive(false);
        // Set while the object is inactive, since the scaler works from this size as soon as it is
        // activated.
        go->GetRectTransform()->SetSizeDelta({1920, 1080});
        go->AddComponent<General::BackgroundScaler>();
        go->SetActive(true);
        EXPECT_NEAR(go->GetRectTransform()->GetRect().width, expected.x, 1e-3f) << w;
        EXPECT_NEAR(go->GetRectTransform()->GetRect().height, expected.y, 1e-3f) << w;
    }
}

TEST_F(ScreenFitTest, RenderTextureCamerasAreSizedByTheGraphicsTier) {
    Engine::Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(1920, 1080));
    auto* mainObject = Engine::GameObject::Create("main");
    mainObject->SetTag("MainCamera");
    mainObject->AddComponent<Engine::Camera>();
    struct Case {
        int tier, w, h;
    };
    // Tier 3 renders at the full screen size, tier 2 at 0.8 of each side (1920 × 0.8 = 1536) and
    // tier 1 at half.
    for (const auto& [tier, w, h] : {Case{3, 1920, 1080}, Case{2, 1536, 864}, Case{1, 960, 540}}) {
        // Each pass sets the tier first and then builds a new camera, so the texture is made under
        // the tier being tested.
        General::RTCamera::SetGraphicsTier(tier);
        auto* go = Engine::GameObject::Create("rt");
        go->SetActive(false);
        auto* cam = go->AddComponent<Engine::Camera>();
        auto* shown = Engine::GameObject::CreateUI("shown")->AddComponent<Engine::RawImage>();
        // The images to fill are listed before activation, which creates the texture and hands it
        // to them.
        go->AddComponent<General::RTCamera>()->Renderers = {shown};
        go->SetActive(true);
        const auto& texture = go->GetComponent<General::RTCamera>()->RenderTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), w) << tier;
        EXPECT_EQ(texture->Height(), h) << tier;
        EXPECT_EQ(texture->Depth(), 24);
        // The camera draws into the very texture that the image shows, not into a copy of equal
        // size.
        EXPECT_EQ(cam->TargetTexture(), texture);
        EXPECT_EQ(shown->GetTexture(), texture);
    }
}

TEST_F(ScreenFitTest, MainCameraSwitcherHandsTheTagOverAndBack) {
    auto* mainObject = Engine::GameObject::Create("main");
    mainObject->SetTag("MainCamera");
    auto* main = mainObject->AddComponent<Engine::Camera>();
    auto* mineObject = Engine::GameObject::Create("mine");
    // Given explicitly, because switching back has to restore this tag and the end of the test
    // compares it.
    mineObject->SetTag("Untagged");
    auto* switcher = mineObject->AddComponent<General::MainCameraSwitcher>();
    switcher->MyCamera = mineObject->AddComponent<Engine::Camera>();
    switcher->SwitchToMine();
    // The handover also deactivates the old camera's whole object, not just its tag.
    EXPECT_FALSE(mainObject->ActiveSelf());
    EXPECT_EQ(Engine::Camera::Main(), switcher->MyCamera);
    switcher->SwitchToOriginal();
    EXPECT_TRUE(mainObject->ActiveSelf());
    EXPECT_EQ(mineObject->Tag(), "Untagged");
    EXPECT_EQ(Engine::Camera::Main(), main);
}

TEST_F(ScreenFitTest, ASceneWithoutCaptureHidesItsTransferBackground) {
    // The capture is static, so one left behind by another test would make the rest of this test
    // meaningless.
    ASSERT_EQ(General::TransferSceneBackground::Capture(), nullptr);
    auto* go = Engine::GameObject::Create("transfer");
    go->SetActive(false);
    auto* background = Engine::GameObject::CreateUI("bg")->AddComponent<Engine::RawImage>();
    go->AddComponent<General::TransferSceneBackground>()->Background = background;
    go->SetActive(true);
    EXPECT_FALSE(background->GetGameObject()->ActiveSelf());
}

TEST_F(ScreenFitTest, LowFrameRatesSwitchThePostProcessingOffAndRecoveryBackOn) {
    auto* go = Engine::GameObject::Create("post");
    go->SetActive(false);
    auto* effect = go->AddComponent<Engine::PostProcessVolume>();
    auto* proxy = go->AddComponent<General::LowFPSProxy>();
    // Step takes the frame's length in seconds: 0.05 is 20 fps, right at the low limit, and 0.025
    // is 40 fps, right at the recovery limit.
    proxy->LowFPS = 20;
    proxy->RecoverFPS = 40;
    go->SetActive(true);
    // The steps are called directly instead of through frames, so the count depends on these
    // lengths alone.
    for (int i = 0; i < 10; ++i)
        proxy->Step(0.05f);
    EXPECT_TRUE(effect->Enabled()) << "ten slow frames count up";
    proxy->Step(0.05f);
    EXPECT_FALSE(effect->Enabled()) << "the eleventh switches off";
    // 0.03 s is about 33 fps, between the limits of 20 and 40.
    proxy->Step(0.03f);
    EXPECT_EQ(proxy->count, 10) << "a frame between the limits changes nothing";
    // These ten frames work off the count of ten, but the effect stays off until one more frame
    // comes.
    for (int i = 0; i < 10; ++i)
        proxy->Step(0.025f);
    EXPECT_FALSE(effect->Enabled());
    // 25 fps is below the recovery limit yet still above the low one, which is enough once the
    // count is worked off.
    proxy->Step(0.04f);
    EXPECT_TRUE(effect->Enabled()) << "back on after ten fast frames and one faster than 20 fps";
}

} // namespace
