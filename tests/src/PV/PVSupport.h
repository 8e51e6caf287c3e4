// A soundtrack stand-in for the promotional-video tests: plays for a set time of the engine's
// frames once started, or never when it has nothing loaded.
#pragma once

#include "src/PV/PVController.h"

#include "engine/core/Time.h"

namespace PVTest {

struct ScriptedSoundtrack final : PV::IPVSoundtrack {
    explicit ScriptedSoundtrack(double seconds, bool present = true) : length(seconds), present(present) {}
    bool Load(const std::string&) override { return present; }
    void Play() override { startedAt = present ? Engine::Time::TimeAsDouble() : -1; }
    void Stop() override { startedAt = -1; }
    bool IsPlaying() const override {
        return startedAt >= 0 && Engine::Time::TimeAsDouble() - startedAt < length;
    }
    double length;
    bool present;
    double startedAt = -1;
};

} // namespace PVTest
