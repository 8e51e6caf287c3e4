// Tools::Content art: the pack's pictures, drawn with Cairo (sprites as PNG, large pictures as Veximg).
#pragma once

#include "engine/render/PixelImage.h"

#include <functional>
#include <string>
#include <vector>

namespace Tools::Content {

// One picture of the pack: its content path (no extension), its size and how it is stored.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    bool veximg = false; // stored as a Veximg text asset (".bytes"), else as PNG
    std::function<Engine::PixelImage()> draw;
};

// Every picture of the pack, in a fixed order.
std::vector<Picture> PackPictures();

// The grade names in ascending value order, and the 25 grade icon paths made from them.
const std::vector<std::string>& GradeNames();
// The modifier names in value order.
const std::vector<std::string>& ModifierNames();
// The words of the result statuses in value order (Complete … AutoplayAwesome).
const std::vector<std::string>& StatusWords();
// The chapters that have card pictures ("Chapters/<id>/Light" and "Chapters/<id>/Shadow").
const std::vector<std::string>& ChapterCardIds();

} // namespace Tools::Content
