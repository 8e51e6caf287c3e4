// Shared variables with their guard, and the UI operation lock.
#include "src/Quenta/UI/UIOperationLock.h"
#include "src/Quenta/Variable/QuentaVariable.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Quenta::IntVar;
using Quenta::QuentaVariableGuard;

// Base fixture for the variable tests: after the engine is set up it makes sure the guard exists,
// so that an assignment in a test has something to clear its change flags in a later frame.
class Variables : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuentaVariableGuard::EnsureInitialized();
    }
};

TEST_F(Variables, TheGuardIsOneHiddenObjectKeptAcrossLoads) {
    QuentaVariableGuard* guard = QuentaVariableGuard::Instance();
    // SetUp has already initialised the guard, so this second call must leave the same object in
    // place.
    QuentaVariableGuard::EnsureInitialized();
    EXPECT_EQ(QuentaVariableGuard::Instance(), guard);
    EXPECT_EQ(guard->GetGameObject()->Name(), "[Quenta Variable Guard]");
    EXPECT_EQ(guard->GetGameObject()->GetScene(), Engine::SceneManager::DontDestroyOnLoadScene());
}

TEST_F(Variables, ThreeAssignmentsInAFrameAreAllClearedByTheGuard) {
    IntVar score(5);
    EXPECT_EQ(score.Value(), 5);
    Frames(1);
    score.SetValueTyped(1);
    score.SetValueTyped(2);
    score.SetValueTyped(3);
    EXPECT_TRUE(score.ChangedSinceLastUpdate());
    // Pending clears are counted per assignment, not per variable: one variable set three times
    // gives 3.
    EXPECT_EQ(QuentaVariableGuard::PendingUpdateClears(), 3u);
    // A frame of 1/8 s holds fixed steps too; check the frame flag alone first.
    Engine::Time::SetFixedDeltaTime(1.0f);
    // With a fixed step of 1 s, one frame of 1/8 s crosses no physics step. The eight frames
    // further down add 8 × 1/8 = 1 s and bring one.
    Frames(1);
    EXPECT_FALSE(score.ChangedSinceLastUpdate());
    EXPECT_EQ(QuentaVariableGuard::PendingUpdateClears(), 0u);
    EXPECT_TRUE(score.ChangedSinceLastFixedUpdate()) << "no physics step ran yet";
    Frames(8);
    EXPECT_FALSE(score.ChangedSinceLastFixedUpdate());
}

TEST_F(Variables, AListenerSeesTheOldValueAndEqualValuesStillRaise) {
    IntVar score(4);
    std::vector<std::pair<int, int>> calls;
    int internal = 0;
    score.OnChanged.Subscribe([&](const int& last, const int& next) {
        // The event is raised before the new value is stored, so Value() still answers the old one
        // here.
        EXPECT_EQ(score.Value(), last);
        calls.emplace_back(last, next);
    });
    score.InternalChangedEvent.Subscribe([&] { ++internal; });
    score.SetValueTyped(7);
    score.SetValue(std::any(7));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 7}, {7, 7}}));
    EXPECT_EQ(internal, 2);
    EXPECT_EQ(score.InspectorValue, 7);
    // Only the inspector value goes back to 4.
    score.ResetToInitial();
    EXPECT_EQ(score.InspectorValue, 4);
    EXPECT_EQ(score.Value(), 7) << "the value is not touched";
    EXPECT_THROW(score.SetValue(std::any(std::string("x"))), std::bad_any_cast);
    EXPECT_THROW(score.RegisterOnChangedListener(std::any(3)), std::bad_any_cast);
    EXPECT_EQ(score.Value(), 7);
    score.SetInspectorValue(std::any(9));
    EXPECT_EQ(score.Value(), 7);
    // SetInspectorValue alone changes nothing but the inspector value; OnValidate carries it over.
    score.OnValidate();
    EXPECT_EQ(score.Value(), 9) << "an editor edit is a full assignment";
}

TEST(UIOperationLockTest, ASecondEntryIsRefusedUntilTheFirstIsDisposed) {
    Quenta::UIOperationLock lock;
    auto first = lock.TryEnter();
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(lock.TryEnter().has_value());
    // The asynchronous try does not queue behind the holder: it is complete at once and holds no
    // releaser.
    auto pending = lock.TryEnterAsync();
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_FALSE(pending.GetResult().has_value());
    // The join puts the release before the next TryEnter, and shows that the lock is not tied to
    // the thread that took it.
    std::thread([&] { first->Dispose(); }).join(); // given back on another thread
    auto second = lock.TryEnter();
    ASSERT_TRUE(second.has_value());
    second->Dispose();
    EXPECT_THROW(second->Dispose(), Quenta::SemaphoreFullException) << "over-release";
    // A default-made releaser holds no entry, so it has nothing to give back.
    Quenta::UIOperationLock::Releaser empty;
    EXPECT_NO_THROW(empty.Dispose());
}

} // namespace
