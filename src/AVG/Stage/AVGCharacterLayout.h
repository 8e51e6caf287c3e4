// AVG::AVGCharacterLayout: the fixed tables of the story's standing pictures (aliases, scales, body
// widths and pivots) and the slot formula that spreads the characters on stage across a row at
// most 1640 wide, centred on 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AVG {

struct AVGCharacterLayout {
    static constexpr float RowWidth = 1640;

    // The asset id of a character id ("jm", "jm1"… share "npc1"; others are their own).
    static std::string GetCharaAssetID(std::string_view id);
    // Uniform picture scale of an asset (1.1 when the table has none).
    static float AssetScale(std::string_view asset);
    // Width of the body in picture pixels and its centre as a fraction of the picture's width;
    // absent for assets outside the table.
    static std::optional<float> CharaWidth(std::string_view asset);
    static std::optional<float> CharaPivotX(std::string_view asset);

    struct Slot {
        std::string Asset;
        // Pixel width of the picture shown for the slot; absent when it is not loaded.
        std::optional<float> PictureWidth;
        float ScaleX = 1;
    };
    // The target x of every slot, left to right. A picture that is not loaded is placed as if its
    // body filled it (pivot at the body's centre) rather than read from a missing cache entry; an
    // asset outside the tables takes its picture width (or 0) as its body width, centred.
    static std::vector<float> Targets(const std::vector<Slot>& slots);
};

} // namespace AVG
