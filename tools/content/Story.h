// Tools::Content story: our own visual-novel episodes in the line language, the script table and
// the localised lines (English and French) the scripts fall back to.
#pragma once

#include <string>
#include <vector>

namespace Tools::Content {

struct StoryScript {
    std::string key;  // the episode key and script id ("main_story_1_6")
    std::string text; // the script in the line language (UTF-8)
};

struct StoryLine {
    std::string key; // "<script id>.say<id>" or "<script id>.choice<id>"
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

} // namespace Tools::Content

#include "tools/content/Art.h"

namespace Tools::Content {

// The story's pictures: backgrounds ("AVG/Background/<scene>"), the CG ("AVG/CG/<path>") and the
// standing characters ("AVG/Character/<asset>/<expression>"), whose body width and centre follow
// the stage's table (lwy 561 px at 0.5137 of the picture's width, …).
std::vector<Picture> StoryPictures();

} // namespace Tools::Content
