// Launching stories.
#include "src/Story/AVGLoader.h"

#include "src/AVG/Script/AVGTaskParser.h"

namespace Story {

// A function-local static handed out by reference, so callers assign through it; the accessors
// below work in the same way. The function is empty until one is installed, hence the tests before
// its use.
std::function<void(const std::string&)>& AVGLoader::ChangeScene() {
    static std::function<void(const std::string&)> change;
    return change;
}

std::function<std::vector<std::uint8_t>(const std::string&)>& AVGLoader::ReadScript() {
    static std::function<std::vector<std::uint8_t>(const std::string&)> read;
    return read;
}

std::vector<std::uint8_t>& AVGLoader::WillLoadStory() {
    static std::vector<std::uint8_t> script;
    return script;
}

std::function<void()>& AVGLoader::Callback() {
    static std::function<void()> callback;
    return callback;
}

std::shared_ptr<Episode>& AVGLoader::CurrentEpisode() {
    static std::shared_ptr<Episode> episode = std::make_shared<Episode>();
    return episode;
}

// Resolves the script, the episode and the reader before it hands over to the other Load, so a
// failure here leaves the pending script, episode and callback as they were.
void AVGLoader::Load(std::string_view id, std::function<void()> callback) {
    const AVGStory* story = nullptr;
    for (const auto& entry : EpisodeManager::AvgStoryList().Stories)
        if (entry.Name == id) {
            story = &entry;
            break;
        }
    if (!story)
        throw AVGLoadException("avg load failed, can not find story, id: " + std::string(id));
    auto episode = EpisodeManager::FindEpisode(id);
    if (!episode)
        throw AVGLoadException("avg load failed, can not find chapter, id: " + std::string(id));
    if (!ReadScript())
        throw AVGLoadException("avg load failed, no script reader, id: " + std::string(id));
    Load(ReadScript()(story->Data), std::move(episode), std::move(callback));
}

void AVGLoader::Load(std::vector<std::uint8_t> script, std::shared_ptr<Episode> info, std::function<void()> callback) {
    WillLoadStory() = std::move(script);
    // A null info becomes an empty Episode, so readers of CurrentEpisode get an object after this.
    CurrentEpisode() = info ? std::move(info) : std::make_shared<Episode>();
    // The scene change is requested before Callback is replaced below. That works because the
    // stage calls StartStory in its first Update, not while the change is being requested.
    if (ChangeScene())
        ChangeScene()(SceneName);
    if (callback) {
        Callback() = std::move(callback);
    } else {
        // Without a callback, the end of the story leads back to the story browser. ChangeScene is
        // looked up when the story ends, not now.
        Callback() = [] {
            if (ChangeScene())
                ChangeScene()(StorySceneName);
        };
    }
}

void AVGLoader::StartStory(AVG::AVGTaskManager& manager) {
    auto tasks = AVG::AVGTaskParser::Load(WillLoadStory());
    manager.LaunchTaskMachine(std::move(tasks), Callback(), nullptr);
}

} // namespace Story
