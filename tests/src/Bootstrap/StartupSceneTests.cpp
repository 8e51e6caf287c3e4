// The "Startup" scene's order: the loading screen's boot tasks first, and no boot notice before
// they end; then the splash and title (which show the notices after the splash) or, without them,
// the notices over the loading screen.
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Bootstrap/StartupScene.h"
#include "src/UI/MessageBox.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using namespace Bootstrap;

// A boot task that ends when the test says so.
class HeldTask final : public BootstrapTask {
public:
    std::string Title() const override { return "Held"; }
    // Returns at once and leaves IsFinished alone, so the end of the coroutine does not count as
    // the end of the task; the test sets the flag itself.
    Engine::Task<> Execute() override { co_return; }
};

class StartupOrder : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BootstrapNotifications::ClearForTesting();
        RegisterStartupScene();
        // The factory captures this fixture, so TearDown has to drop it before task_ goes away.
        // The prompt argument is ignored, as the held task cannot fail.
        StartupController::MakeTasks = [this](std::shared_ptr<IBootFailurePrompt>) {
            return std::deque<std::shared_ptr<BootstrapTask>>{task_};
        };
    }
    void TearDown() override {
        StartupController::MakeTasks = nullptr;
        StartupController::AfterLoading = nullptr;
        BootstrapNotifications::ClearForTesting();
        EngineFixture::TearDown();
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> titles;
        for (UI::MessageBox* box : Engine::FindObjectsOfType<UI::MessageBox>())
            titles.push_back(box->Title->Text());
        return titles;
    }
    std::shared_ptr<HeldTask> task_ = std::make_shared<HeldTask>();
};

TEST_F(StartupOrder, NoticesWaitForTheBootTasksAndThenForTheSplash) {
    const struct {
        const char* name;
        bool splash;
        std::vector<std::string> boxesAfterLoading;
        std::size_t noticesLeft;
    } cases[] = {
        {"with the splash, which shows them", true, {}, 1},
        {"without a splash: over the loading screen", false, {"Database Error"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one task object and the first leaves IsFinished true; without the reset
        // the second would start with its loading already over.
        task_->Reset();
        int afterLoading = 0;
        // A null callback is what selects the path without a splash. The lambda counts into this
        // pass's local, so the next pass must replace it before it loads the scene.
        StartupController::AfterLoading = c.splash ? std::function<void()>([&] { ++afterLoading; }) : nullptr;
        // Queued before the scene loads, so the notice is pending during all ten frames in which
        // no box may appear.
        BootstrapNotifications::PushNotification({"Database Error", "db", "General.Confirm", {}});
        Engine::SceneManager::LoadScene(StartupController::SceneName);
        Frames(10);
        EXPECT_TRUE(Boxes().empty()) << "nothing while the boot tasks run";
        EXPECT_EQ(afterLoading, 0);
        task_->IsFinished = true;
        Frames(3);
        EXPECT_EQ(afterLoading, c.splash ? 1 : 0);
        EXPECT_EQ(Boxes(), c.boxesAfterLoading);
        EXPECT_EQ(BootstrapNotifications::Count(), c.noticesLeft);
        // The splash case ends with its notice still queued (count 1); left there, it would add a
        // second box to the next case.
        BootstrapNotifications::ClearForTesting();
    }
}

} // namespace
