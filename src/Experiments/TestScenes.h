// Experiments: the developer menu and its test scenes (development builds only): a save filled
// with top records, and a scene load with an object kept across scenes.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Label;
}

namespace Experiments {

// Gives every chart of the catalogue without a record a v3 record: grade R, 1010000, accuracy 1,
// RhythmOfRain; sets the mark "RainCity" and writes the save. Returns how many it added.
struct SaveTester {
    static int Fill();
};

// Kept across scene loads: logs the frame time and turns 5° a frame; releasing Z loads "TestScene2".
class TestLoad : public Engine::Behaviour {
public:
    Engine::Label* Info = nullptr;
    void Awake() override;
    void Update() override;
};

struct DeveloperScenes {
    // The test scenes in menu order: (scene name, caption).
    static const std::vector<std::pair<std::string, std::string>>& Scenes();
    // Registers "DeveloperMenu" and the test scenes; runScene switches scenes, back returns from the menu.
    static void Register(std::function<void(const std::string&)> runScene, std::function<void()> back);
    // A test scene of another subsystem, listed after these: build makes its scene objects, and the
    // scene's title and Back button stand over them on a canvas without a backdrop.
    static void AddScene(const std::string& scene, const std::string& caption, std::function<void()> build);
};

// Kept for the run in development builds: F10 opens the developer menu.
class DeveloperMenuKey : public Engine::Behaviour {
public:
    std::function<void()> Open;
    void Update() override;
};

} // namespace Experiments
