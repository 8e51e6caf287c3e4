// The list view driven the way a player drives it: scripted pointer input through the input system,
// the event system and the canvas raycaster (drag with fling, wheel, click to select), headless.
#include "ListViewSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace ListViewTest {
namespace {

using Tweska::Core::VexListView;

constexpr const char* ImageRowTemplate = "Tests/ImageRow";

class ListViewInput : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        Engine::InputSystem::Install();
        RegisterImageRowTemplate(ImageRowTemplate,
                                 [](Engine::GameObject& root) { root.AddComponent<RecordingRow>(); });
        Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>()->SetScaleMode(
            Engine::CanvasScaleMode::ConstantPixelSize);
        canvas->AddComponent<Engine::GraphicRaycaster>();
        events_ = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

        // The list fills the 1920 × 1080 screen.
        Engine::GameObject* go = Engine::GameObject::CreateUI("List", canvas->GetTransform());
        go->GetRectTransform()->SetSizeDelta({1920, 1080});
        list_ = go->AddComponent<VexListView>();
        list_->SetItemTemplate(ImageRowTemplate);
        for (int i = 0; i < 10000; ++i)
            list_->Add(i);
        Engine::Application::RunFrames(2);
    }

    // Plays the script from now on and runs frames until it is used up and a few frames more.
    void Play(Engine::ScriptedInputSource& script, int settleFrames = 2) {
        script.SetOrigin(Engine::Clock::NowNanoseconds());
        script.Attach();
        ASSERT_TRUE(Engine::Application::RunUntil([&] { return script.Finished(); }, 600));
        Engine::Application::RunFrames(settleFrames);
    }

    // Runs frames until the list rests at its slide's end.
    void Settle() {
        Engine::Application::RunUntil([&] { return list_->Position() == list_->IntendingPosition(); }, 120);
    }

    Engine::EventSystem* events_ = nullptr;
    VexListView* list_ = nullptr;
};

TEST_F(ListViewInput, ScriptedDragFollowsThePointerThenFlingsAndStops) {
    int scrollDone = 0;
    list_->OnScrollDone().Subscribe([&] { ++scrollDone; });
    // Press in the middle of the screen, move up 300 pixels in 30 steps over half a second, release.
    Engine::ScriptedInputSource script;
    const Engine::Vector2 start{960, 300};
    script.MouseMove(start, 0).MouseButton(0, true, start, 0.01);
    for (int i = 1; i <= 30; ++i)
        script.MouseMove({start.x, start.y + 10.0f * i}, 0.01 + i / 60.0);
    Play(script, 0);
    EXPECT_EQ(scrollDone, 0) << "still held";
    // The drag begins once the pointer passed the 10-pixel threshold, and follows it from there.
    const float held = list_->Position();
    const float threshold = static_cast<float>(events_->PixelDragThreshold());
    EXPECT_GE(held, 300 - threshold - 10);
    EXPECT_LE(held, 300 - threshold);

    Engine::ScriptedInputSource release;
    release.MouseButton(0, false, {start.x, start.y + 300}, 0);
    Play(release, 1);
    EXPECT_EQ(scrollDone, 1);
    EXPECT_GT(list_->IntendingPosition(), held + 50) << "released while moving: the list flings on";
    Settle();
    EXPECT_EQ(list_->Position(), list_->IntendingPosition()) << "and comes to rest";
    // The rows follow: the first shown row is the one at the resting position.
    const int top = static_cast<int>(std::floor(list_->Position() / 100));
    EXPECT_NE(Row(*list_, top), nullptr);
    EXPECT_EQ(Row(*list_, top - 1), nullptr);
    EXPECT_EQ(list_->SelectedIndex(), -1) << "a drag does not select";
}

TEST_F(ListViewInput, ScriptedWheelStepsSixHundredPerNotchOverTheListOnly) {
    Engine::ScriptedInputSource script;
    script.MouseMove({960, 540}, 0).MouseScroll({0, -1}, 0.02);
    Play(script);
    EXPECT_FLOAT_EQ(list_->IntendingPosition(), 600);
    Settle();
    EXPECT_FLOAT_EQ(list_->Position(), 600);
    ASSERT_NE(Row(*list_, 6), nullptr);
    EXPECT_FLOAT_EQ(Row(*list_, 6)->RowRect()->AnchoredPosition().y, 0) << "item 6 is now the top row";

    Engine::ScriptedInputSource back;
    back.MouseScroll({0, 2}, 0);
    Play(back);
    Settle();
    EXPECT_FLOAT_EQ(list_->Position(), 0) << "wheel up past the top stops at the top";

    // Off the list (nothing under the pointer), the wheel does nothing.
    list_->GetGameObject()->GetRectTransform()->SetSizeDelta({960, 1080});
    list_->GetGameObject()->GetRectTransform()->SetAnchoredPosition({480, 0});
    Engine::ScriptedInputSource outside;
    outside.MouseMove({100, 540}, 0).MouseScroll({0, -1}, 0.02);
    Play(outside);
    EXPECT_FLOAT_EQ(list_->IntendingPosition(), 0);
}

TEST_F(ListViewInput, ScriptedClickSelectsTheRowUnderThePointer) {
    // Row k spans 1080 - 100k down to 980 - 100k (pixels from the bottom): y = 730 is row 3.
    Engine::ScriptedInputSource script;
    script.MouseMove({400, 730}, 0)
        .MouseButton(0, true, {400, 730}, 0.02)
        .MouseButton(0, false, {400, 730}, 0.1);
    Play(script);
    EXPECT_EQ(list_->SelectedIndex(), 3);
    RecordingRow* row = Row(*list_, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SelectCalls, (std::vector<int>{3}));
}

} // namespace
} // namespace ListViewTest
