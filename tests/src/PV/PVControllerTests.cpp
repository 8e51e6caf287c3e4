// The promotional-video scene's road to the chart: a missing clip falls through after 3 s of
// silence, and the chart launches once.
#include "src/PV/PVController.h"
#include "tests/src/PV/PVSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

class PVScene : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& s = PV::PVServices::Current();
        s.LaunchGameplay = [this](const std::string& chart) {
            launches_.push_back(chart);
            launchedAt_ = Engine::Time::TimeAsDouble();
        };
        s.PlayInterfaceSound = [this](const std::string& sound) { sounds_.push_back(sound); };
        PV::PVController::TargetChart = "chart-1";
    }
    void TearDown() override {
        PV::PVServices::Current() = {};
        PV::PVController::TargetVideoClip.reset();
        EngineFixture::TearDown();
    }
    PV::PVController* Start(const std::string& clip, double soundtrack, bool present) {
        PV::PVController::TargetVideoClip = clip;
        PV::PVServices::Current().MakeSoundtrack = [=] {
            return std::make_unique<PVTest::ScriptedSoundtrack>(soundtrack, present);
        };
        startedAt_ = Engine::Time::TimeAsDouble();
        return Engine::GameObject::Create("PV")->AddComponent<PV::PVController>();
    }
    std::vector<std::string> launches_, sounds_;
    double startedAt_ = 0, launchedAt_ = -1;
};

TEST_F(PVScene, AMissingClipFallsThroughAfterThreeSecondsOfSilence) {
    for (bool soundtrackPresent : {false, true}) {
        SCOPED_TRACE(soundtrackPresent ? "soundtrack present" : "no soundtrack either");
        launches_.clear();
        auto* pv = Start("Missing", 10, soundtrackPresent);
        Frames(static_cast<int>(2.75 / Frame));
        EXPECT_TRUE(launches_.empty()) << "not before 3 s";
        Frames(4);
        EXPECT_EQ(launches_, std::vector<std::string>{"chart-1"});
        EXPECT_FALSE(pv->Ready()) << "the clip never prepared, so the soundtrack never started";
        EXPECT_NEAR(launchedAt_ - startedAt_, 3.0, Frame + 1e-6);
        Frames(40);
        EXPECT_EQ(launches_.size(), 1u) << "launched once";
        EXPECT_EQ(sounds_.back(), PV::PVController::LaunchSound);
        Engine::Object::Destroy(pv->GetGameObject());
        Frames(1);
    }
}

} // namespace
