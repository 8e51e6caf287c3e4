// The rain: drops by intensity (clamped), their fall and return above the top edge, one fading
// streak each in the mesh, a standstill while the object is inactive, and a tween of the intensity.
#include "src/GraphicComponents/RainController.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace {

using GraphicComponents::RainController;

// Drives one rain object under a canvas by setting its intensity, by hand or through a tween, and
// advancing frames of 1/8 s. The frames bring the drop list into line with the intensity and move
// the drops, and Rebuild turns that list into the mesh. So the tests run a frame after a change
// before they count drops, and rebuild before they count vertices.
class Rain : public QuentaTest::EngineFixture {
protected:
    // A 1000 × 500 rain under a canvas.
    RainController* Make(float intensity) {
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("RainCanvas");
        Engine::GameObject* go =
            Engine::GameObject::CreateUI("Rain", canvas->GetGameObject()->GetTransform());
        go->GetRectTransform()->SetSizeDelta({1000, 500});
        auto* rain = go->AddComponent<RainController>();
        rain->SetRainIntensity(intensity);
        return rain;
    }
};

TEST_F(Rain, DropsFollowTheIntensity) {
    const struct {
        float intensity;
        int drops;
    } cases[] = {{0, 0}, {0.5f, 180}, {1, 360}, {1.7f, 360}, {-0.3f, 0}};
    RainController* rain = Make(0);
    // One rain goes through all the cases, so its list has to shrink as well as grow: 0, 180, 360,
    // 360 and back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        EXPECT_EQ(RainController::DropCountFor(c.intensity), c.drops);
        rain->SetRainIntensity(c.intensity);
        Frames(1);
        EXPECT_EQ(static_cast<int>(rain->Drops().size()), c.drops);
        rain->Rebuild();
        // With no drops the mesh list itself may be empty, so its first entry is read only after a
        // check. At half intensity 180 drops give 720 vertices.
        const int vertices =
            rain->GetMesh().empty() ? 0 : static_cast<int>(rain->GetMesh()[0].vertices.size());
        EXPECT_EQ(vertices, 4 * c.drops) << "one streak per drop";
    }
    EXPECT_FALSE(rain->RaycastTarget()) << "the rain never takes a press";
}

TEST_F(Rain, DropsFallAndComeBackAboveTheTop) {
    RainController* rain = Make(0.2f);
    Frames(1);
    const Engine::Rect area = rain->GetRectTransform()->GetRect();
    // A copy, since Drops returns the live list that the next frame changes.
    auto before = rain->Drops();
    Frames(1); // 1/8 s
    const auto& after = rain->Drops();
    ASSERT_EQ(after.size(), before.size());
    int fell = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i].Head.y < before[i].Head.y) {
            ++fell;
            // A drop with speed 800 falls 800 × 0.125 = 100 units in this frame.
            EXPECT_NEAR(before[i].Head.y - after[i].Head.y, before[i].Speed * 0.125f, 0.01f);
            EXPECT_LT(after[i].Head.x, before[i].Head.x) << "leaning with the wind";
        } else {
            EXPECT_GE(after[i].Head.y, area.YMax()) << "back in above the top edge";
        }
        EXPECT_GE(after[i].Head.y, area.YMin());
    }
    // Without this the loop could pass with every drop having returned to the top and no fall
    // checked.
    EXPECT_GT(fell, 0);
    // Near drops are longer and faster than far ones.
    for (const auto& d : after)
        EXPECT_GT(d.Speed, 0);
    // Another 5 s, long enough to check the lower limit over many more steps.
    Frames(40);
    for (const auto& d : rain->Drops())
        EXPECT_GE(d.Head.y, area.YMin());
}

TEST_F(Rain, StandsStillWhileInactive) {
    RainController* rain = Make(0.5f);
    Frames(2);
    const auto before = rain->Drops();
    rain->GetGameObject()->SetActive(false);
    Frames(4);
    ASSERT_EQ(rain->Drops().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(rain->Drops()[i].Head.y, before[i].Head.y);
}

TEST_F(Rain, ATweenDrivesTheIntensity) {
    RainController* rain = Make(0);
    namespace DSL = Tweska::DSL;
    (1.0f / DSL::VLinear(rain, GraphicComponents::Members::RainController::RainIntensity, 0.0f, 1.0f))
        .Play({}, true);
    Frames(4); // 0.5 s of 1 s
    EXPECT_NEAR(rain->RainIntensity(), 0.5f, 0.01f);
    // Nine frames make 1.125 s, past the end of the tween, so the intensity must rest at exactly 1
    // and the drops at their maximum.
    Frames(5);
    EXPECT_FLOAT_EQ(rain->RainIntensity(), 1);
    EXPECT_EQ(static_cast<int>(rain->Drops().size()), RainController::MaxDrops);
}

} // namespace
