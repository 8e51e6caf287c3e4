// Tools::Content chapter data: the catalogue's chapter list of the pack as JSON (docs/formats/chapters.md).
#pragma once

#include <string>

namespace Tools::Content {

// The chapter-data document of the pack: chapters "All", "Single", "Garden", "SideStory1" and
// every song with its charts, URIs, credits, themes and unlock groups. Deterministic.
std::string WriteChapterData();

} // namespace Tools::Content
