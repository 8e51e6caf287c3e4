// The body shared by the catalogue fuzzer and its replay test: any bytes as the chapter data
// (chapters, songs, embedded songs and their unlock groups). A document is refused with the
// reader's own exceptions, which start-up reports, or read into chapters whose songs are all set.
#pragma once

#include "src/GameLock/GameLockJson.h"
#include "src/General/Catalogue/ChapterDataReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace CatalogueFuzz {

// False (a finding) when a chapter holds a missing song.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& chapter : General::Catalogue::ReadChapterData(text)) {
            if (!chapter)
                return false;
            for (const auto& song : chapter->Songs)
                if (!song)
                    return false;
        }
    } catch (const General::Catalogue::ChapterDataFormatException&) {
    } catch (const GameLock::GameLockFormatException&) {
    }
    return true;
}

} // namespace CatalogueFuzz
