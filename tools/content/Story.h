// Tools::Content story: our own visual-novel episodes in the line language, the script table, the
// story catalogue, the localised lines (English and French) the scripts fall back to, the story's
// pictures and the tips chat's files.
#pragma once

#include "tools/content/Art.h"
#include "tools/content/Sounds.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools::Content {

struct StoryScript {
    std::string key;  // the episode key and script id ("main_story_1_6")
    std::string text; // the script in the line language (UTF-8)
};

struct StoryLine {
    std::string key; // "<script id>.say<id>", "<script id>.choice<id>", or a story screen text
    std::string en;
    std::string fr;
};

std::vector<StoryScript> StoryScripts();
std::vector<StoryLine> StoryLines();
// "AVG/Scripts/" + key: where the compressed script of an episode is written.
std::string StoryScriptPath(const std::string& key);
// The script table ("AVG/StoryList"): {"Stories": [{"Name": key, "Data": location}, …]}.
std::string WriteStoryList();
// The story catalogue ("Localization/story", YAML): one chapter holding our episodes.
std::string WriteStoryCatalogue();

// The story's pictures: backgrounds ("AVG/Background/<scene>"), the CG ("AVG/CG/<path>"), the
// standing characters ("AVG/Character/<asset>/<expression>", whose body width and centre follow
// the stage's table: lwy 561 px at 0.5137 of the picture's width, …) and the tips chat's avatars.
std::vector<Picture> StoryPictures();

// The story's looping tracks: music ("BGM/<name>") and ambience ("BGS/<name>"), stored as Ogg Opus
// text assets (".bytes"). The sounds the episodes play are among the pack's sounds ("Snd/door").
std::vector<SoundEffect> StoryTracks();

// The tips chat's files for English and French: "Tips/config_<lang>" (the index) and
// "Tips/Resources/<file>_<lang>" (two conversations), as (content path with extension, text).
std::vector<std::pair<std::string, std::string>> TipFiles();

} // namespace Tools::Content
