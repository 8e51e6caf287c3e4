// The story's standing-picture tables and the slot formula.
#include "src/AVG/Stage/AVGCharacterLayout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace AVG {

namespace {

// Looks up fixed body measurements by asset id and turns a row of slots into x targets. Targets
// first resolves each slot and sums the scaled widths, then walks the row from its left edge,
// squeezing the spacing when the sum exceeds RowWidth. The lookups match asset ids exactly and
// resolve no aliases, so a character id has to pass through GetCharaAssetID first.
struct Body {
    std::string_view asset;
    float width;
    float pivotX;
};

constexpr std::array<Body, 5> bodies{{
    {"lwy", 561.0f, 0.51370966f},
    {"ss", 525.0f, 0.475f},
    {"ss2", 526.5f, 0.44435483f},
    {"rbt", 335.0f, 0.48262033f},
    {"npc1", 345.0f, 0.47860962f},
}};

// The pointer refers to the constant table and stays valid for the whole run; null means the asset
// is not listed.
const Body* FindBody(std::string_view asset) {
    for (const auto& body : bodies)
        if (body.asset == asset)
            return &body;
    return nullptr;
}

} // namespace

std::string AVGCharacterLayout::GetCharaAssetID(std::string_view id) {
    if (id == "jm" || id == "jm1" || id == "jm2" || id == "jm3")
        return "npc1";
    return std::string(id);
}

float AVGCharacterLayout::AssetScale(std::string_view asset) {
    if (asset == "npc1" || asset == "rbt")
        return 1.4f;
    return 1.1f;
}

std::optional<float> AVGCharacterLayout::CharaWidth(std::string_view asset) {
    if (const Body* body = FindBody(asset))
        return body->width;
    return std::nullopt;
}

std::optional<float> AVGCharacterLayout::CharaPivotX(std::string_view asset) {
    if (const Body* body = FindBody(asset))
        return body->pivotX;
    return std::nullopt;
}

std::vector<float> AVGCharacterLayout::Targets(const std::vector<Slot>& slots) {
    struct Resolved {
        float width, pivotTerm, scale;
    };
    std::vector<Resolved> resolved;
    float total = 0;
    for (const auto& slot : slots) {
        const Body* body = FindBody(slot.Asset);
        const float width = body ? body->width : slot.PictureWidth.value_or(0);
        // pivot × picture width − body width / 2: how far the body's centre lies right of the
        // body's left edge placed at the picture's left edge.
        float pivotTerm = 0;
        // "ss" in a picture 1000 wide gives 475 - 262.5 = 212.5, the distance the picture is
        // shifted left so that its body starts at the cursor.
        if (body && slot.PictureWidth)
            pivotTerm = body->pivotX * *slot.PictureWidth - body->width * 0.5f;
        resolved.push_back({width, pivotTerm, slot.ScaleX});
        total += width * slot.ScaleX;
    }
    // An empty row or one of zero width takes the 1.0 branch, so there is no division by zero.
    const float k = total > RowWidth ? RowWidth / total : 1.0f;
    float cursor = -std::min(total, RowWidth) / 2;
    std::vector<float> targets;
    for (const auto& r : resolved) {
        // Bodies keep their size and only their spacing shrinks; the last term centres each body
        // on its narrowed share. Four "ss" slots at scale 1 without pictures total 2100, so each
        // share is 410 wide. The first target is -820 - 57.5 = -877.5, which puts the body's
        // centre at -615, the middle of the share from -820 to -410.
        targets.push_back(cursor - r.pivotTerm * r.scale + r.width * r.scale * 0.5f * (k - 1));
        cursor += k * r.width * r.scale;
    }
    return targets;
}

} // namespace AVG
