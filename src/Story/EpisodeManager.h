// Story::EpisodeManager and StoryUtils: the story catalogue — chapters and episodes read from YAML,
// the table of visual-novel scripts, the episodes that clearing a song unlocks — and the unlock
// rule every screen asks.
#pragma once

#include "src/GameLock/GameLockConfig.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Story {

// A catalogue that cannot be read: bad YAML, an unknown or missing key, a bad condition row, two
// episodes for one song.
class StoryCatalogueException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Chapter;

struct Episode {
    std::string Title;
    std::string Key;
    std::string Tip;
    double Need = 0;
    std::string Cover;
    bool IsAVG = false;
    bool HideTitleBeforeUnlock = false;
    std::string ImmerseTag;
    std::string SpecialCondition;
    std::optional<std::vector<std::string>> Conditions;
    bool HideCharacter = false;
    std::string TriggerOnSong;
    const Chapter* ParentChapter = nullptr;
    std::shared_ptr<const GameLock::GameLockConfigGroup> ParsedLockConfigGroup;
};

struct Chapter {
    std::string Title;
    std::string SubTitle;
    std::string ImmerseTag;
    std::string Cover;
    std::string Category;
    bool HideImmerse = false;
    std::vector<std::shared_ptr<Episode>> Episodes;
};

struct ScriptFile {
    std::vector<std::shared_ptr<Chapter>> Chapters;
};

struct AVGStory {
    std::string Name;
    // The content location of the compressed script ("AVG/Scripts/main_story_1_6").
    std::string Data;
};

struct AVGStoryList {
    std::vector<AVGStory> Stories;
    // The story list's JSON: {"Stories": [{"Name": …, "Data": …}]}.
    static AVGStoryList Parse(std::string_view json);
};

class EpisodeManager {
public:
    // Reads the catalogue's YAML and links it: localised "@" texts, parent chapters and immersion
    // tags, song triggers and condition groups. Throws StoryCatalogueException.
    static ScriptFile ReadCatalogue(std::string_view yaml,
                                    std::map<std::string, std::shared_ptr<Episode>, std::less<>>& songTriggers);

    // Loads "resources:///AVG/StoryList" and "resources:///Localization/story" through readText
    // (location -> text). A failure leaves an empty catalogue and is kept in LoadError, so that the
    // story screen can show it while the rest of the game starts.
    static void LoadEpisodes(const std::function<std::string(const std::string& location)>& readText);

    static AVGStoryList& AvgStoryList();
    static ScriptFile& Instance();
    static std::map<std::string, std::shared_ptr<Episode>, std::less<>>& SongEpisodeTriggers();
    static std::optional<std::string>& LoadError();

    // The first episode whose Key is key in any chapter, or null.
    static std::shared_ptr<Episode> FindEpisode(std::string_view key);
};

class StoryUtils {
public:
    // What the unlock rules read of the save file and the song catalogue.
    struct Sources {
        std::function<bool(std::string_view key)> HasReadEpisode;
        std::function<bool(std::string_view mark)> HasMark;
        std::function<double(std::string_view tag)> GetImmerseProgress;
        std::function<bool(std::string_view mark, std::string_view difficulty)> IsBossUnlocked;
    };
    static Sources& Current();

    static bool IsUnlocked(const Episode& episode);
    // Throws std::runtime_error "未知的特殊解锁条件。" for an unknown rule.
    static bool IsMeetSpecialCondition(const Episode& episode);
};

} // namespace Story
