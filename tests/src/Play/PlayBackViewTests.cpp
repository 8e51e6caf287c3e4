// The replay's key caps and touch dots: slots, replacement, lingering and fading.
#include "src/Play/PlayBackView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

using Judgements::InputReplayData;
using Play::PlayBackView;

InputReplayData Press(std::int32_t signature, const char* name) {
    InputReplayData data;
    data.Signature = signature;
    data.SignatureName = name;
    data.Frames = {{0, 0}, {0, 0}};
    data.Timings = {1.0f, 1.1f};
    data.Status = {GamePlay::InputStatus::FirstFrame, GamePlay::InputStatus::LastFrame};
    return data;
}

class PlayBackViewTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}); }
    void TearDown() override { Engine::Application::Shutdown(); }
};

} // namespace

TEST_F(PlayBackViewTest, KeyCapsLineUpLeftOfThePivotAndAKeyPressedAgainKeepsItsSlot) {
    Judgements::PlayBackJID device({}, {}, true);
    PlayBackView view(device, {5, -4, 0});
    const auto a = Press(1, "A");
    const auto s = Press(2, "S");
    const auto d = Press(3, "D");
    device.OnInput(a, 0);
    device.OnInput(s, 0);
    device.OnInput(s, 1); // a lasting frame adds nothing
    device.OnInput(d, 0);
    EXPECT_EQ(view.CapNames(), (std::vector<std::string>{"A", "S", "D"}));
    EXPECT_EQ(view.CapXs(), (std::vector<float>{5 - 2 * PlayBackView::ITEM_GAP, 5 - PlayBackView::ITEM_GAP, 5}));
    // S again while its cap is still shown: the new cap takes the same slot.
    device.OnInputFinished(s);
    const auto again = Press(2, "S");
    device.OnInput(again, 0);
    EXPECT_EQ(view.CapNames(), (std::vector<std::string>{"A", "S", "D"}));
    // A released cap goes 1 s later; the others close up towards the pivot.
    device.OnInputFinished(a);
    view.Update(0.9f);
    EXPECT_EQ(view.CapNames().size(), 3u);
    view.Update(0.2f);
    EXPECT_EQ(view.CapNames(), (std::vector<std::string>{"S", "D"}));
    EXPECT_EQ(view.CapXs(), (std::vector<float>{5 - PlayBackView::ITEM_GAP, 5}));
}

TEST_F(PlayBackViewTest, ATouchDotFollowsItsFingerAndFadesAfterTheRelease) {
    Judgements::PlayBackJID device({}, {}, false);
    PlayBackView view(device, {5, -4, 0});
    auto touch = Press(7, "");
    touch.Frames = {{100, 50}, {200, 50}};
    device.OnInput(touch, 0);
    device.OnInput(touch, 1);
    EXPECT_EQ(view.DotsShown(), 1u);
    device.OnInputFinished(touch);
    view.Update(0.2f);
    EXPECT_EQ(view.DotsShown(), 1u);
    view.Update(0.11f);
    EXPECT_EQ(view.DotsShown(), 0u);
}
