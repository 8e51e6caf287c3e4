// Scenes built by coroutines: each yield lets a frame pass, objects go to the scene being built.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/tasks/SceneBuildCoroutine.h"
#include "tests/engine/tasks/FrameStepper.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine {
namespace {

class SceneBuildCoroutineTest : public Testing::TaskTest {
protected:
    void TearDown() override {
        // The scene manager is reset first because the base teardown steps two more frames and
        // then expects nothing to be queued, so a scene kept by a test must not still be there.
        SceneManager::Reset();
        TaskTest::TearDown();
    }
};

Task<> BuildInTwoParts(Scene, SceneBuild& build) {
    GameObject::Create("First");
    co_await build.Yield(0.5f);
    GameObject::Create("Second");
}

Task<> FailAfterAPart(Scene, SceneBuild& build) {
    GameObject::Create("Doomed");
    co_await build.Yield(0.5f);
    throw std::runtime_error("the chart is broken");
}

TEST_F(SceneBuildCoroutineTest, EachYieldLetsAFramePassAndTheBuildEndsWithTheCoroutine) {
    RegisterSceneCoroutine("Coro", BuildInTwoParts);
    auto op = SceneManager::LoadSceneAsync("Coro", LoadSceneMode::Additive);
    frames_.Step();
    // The load shows nine tenths of the value given to Yield: 0.5 * 0.9 = 0.45. So the bar cannot
    // look full while the build is still running.
    EXPECT_FLOAT_EQ(op->Progress(), 0.45f);
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(GameObject::Find("Second"), nullptr) << "the second part waits for the next frame";
    EXPECT_FALSE(op->IsDone());
    frames_.Step();
    EXPECT_TRUE(op->IsDone());
    const Scene scene = SceneManager::GetSceneByName("Coro");
    ASSERT_TRUE(scene.IsLoaded());
    EXPECT_EQ(scene.RootCount(), 2) << "both parts were built into the loading scene";
    EXPECT_EQ(GameObject::Find("Second")->GetScene(), scene);
}

TEST_F(SceneBuildCoroutineTest, AThrowingBuildEndsTheLoadWithoutItsScene) {
    RegisterSceneCoroutine("Broken", FailAfterAPart);
    auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    // The capture is in place before a frame is stepped, and the throw comes only after the yield,
    // so what the failure logs falls within it.
    TestSupport::LogCapture log;
    frames_.Step(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("Broken").IsValid());
    // This object was created before the throw, so its absence shows that a failed build leaves
    // none of its earlier parts behind.
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

} // namespace
} // namespace Engine
