// General::Catalogue::ReadChapterData: the chapter list from its JSON form (docs/formats/chapters.md).
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace General::Catalogue {

// Chapter data that is not in the documented form; the message names the place
// ("Songs[1].Levels[0].UITheme: value 9 is outside 0..6").
class ChapterDataFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The chapters of a chapter-data document, their songs shared between chapters that list the same
// id. Refuses invalid JSON, unknown members, wrong types, enumeration values out of range, a song
// defined twice and a chapter naming a song that is not defined. Semantic checks (repeated chart
// ids, constants that are no number, the chapter "All") are the catalogue's, at Initialize.
std::vector<std::shared_ptr<ChapterData>> ReadChapterData(std::string_view json);

} // namespace General::Catalogue
