// chart-index-pack-chapters: writes the content pack's chapter data to a file, so that the index of
// the pack can be built before (and without) the rest of the pack.
#include "tools/content/ChapterData.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chart-index-pack-chapters CHAPTERS.json\n";
        return 2;
    }
    const std::filesystem::path path(argv[1]);
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    const std::string text = Tools::Content::WriteChapterData();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::cerr << "chart-index-pack-chapters: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
