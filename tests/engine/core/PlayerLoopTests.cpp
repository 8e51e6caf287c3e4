// PlayerLoop: hooks that add or remove hooks while their phase runs.
#include "engine/core/PlayerLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Each test runs its own phase list of hooks and removes them after.
class PlayerLoopTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (PlayerLoopHookId id : ids_)
            PlayerLoop::RemoveHook(id);
    }
    PlayerLoopHookId Add(int order, std::function<void()> hook) {
        ids_.push_back(PlayerLoop::AddHook(FramePhase::LateUpdate, order, std::move(hook)));
        return ids_.back();
    }
    std::vector<PlayerLoopHookId> ids_;
    std::string calls_;
};

TEST_F(PlayerLoopTest, HooksChangingTheListDoNotSkipOrRepeatOthers) {
    PlayerLoopHookId self = 0, removed = 0;
    bool added = false;
    Add(0, [&] { calls_ += "a"; });
    self = Add(1, [&] {
        calls_ += "b";
        PlayerLoop::RemoveHook(self); // removes itself
        if (!added) {
            added = true;
            Add(-5, [&] { calls_ += "z"; }); // sorts before the running hook
        }
    });
    Add(2, [&] {
        calls_ += "c";
        PlayerLoop::RemoveHook(removed); // removes one that has not run yet
    });
    removed = Add(3, [&] { calls_ += "d"; });
    Add(4, [&] { calls_ += "e"; });

    PlayerLoop::Run(FramePhase::LateUpdate);
    EXPECT_EQ(calls_, "abce") << "none skipped, none run twice, the removed one not called";
    calls_.clear();
    PlayerLoop::Run(FramePhase::LateUpdate);
    EXPECT_EQ(calls_, "zace") << "the added hook runs from the next run on, in its order";
}

} // namespace
