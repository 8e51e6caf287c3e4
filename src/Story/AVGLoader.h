// Story::AVGLoader: launches a story — keeps the script and the callback across the switch to the
// scene "AVG", then, when that scene starts, parses the script and launches its first machine.
// Anomalies hand over with Load(id, callback); the story browser with Load(script, episode, {}).
#pragma once

#include "src/AVG/Tasks/AVGTaskMachine.h"
#include "src/Story/EpisodeManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Story {

class AVGLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AVGLoader {
public:
    static constexpr const char* SceneName = "AVG";
    static constexpr const char* StorySceneName = "Story";

    // The seams the composition installs: the scene change (Cutscene with default loading) and
    // the reading of a script asset by its content location.
    static std::function<void(const std::string& scene)>& ChangeScene();
    static std::function<std::vector<std::uint8_t>(const std::string& location)>& ReadScript();

    // The story named id (its script in the story list, its episode in the catalogue). Fails with
    // "avg load failed, can not find chapter, id: " + id, or for an id the story list lacks,
    // before any scene change.
    static void Load(std::string_view id, std::function<void()> callback);
    static void Load(std::vector<std::uint8_t> script, std::shared_ptr<Episode> info, std::function<void()> callback);

    // On the story scene's first frame: parses WillLoadStory and launches it on manager with
    // Callback. Parse failures propagate; no machine is launched then.
    static void StartStory(AVG::AVGTaskManager& manager);

    static std::vector<std::uint8_t>& WillLoadStory();
    static std::function<void()>& Callback();
    static std::shared_ptr<Episode>& CurrentEpisode();
};

} // namespace Story
