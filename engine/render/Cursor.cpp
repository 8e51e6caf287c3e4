// The cursor picture from a texture, kept and handed to the installed backend.
#include "engine/render/Cursor.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {
// Turns a texture into a cursor picture and passes it to whichever backend is installed. Picture,
// visibility and backend share one state object; setters store the new value there before telling
// the backend. That stored copy lets a backend installed later catch up with what was set earlier.
class HeadlessCursor final : public CursorBackend {
public:
    void Show(const CursorImage*) override {}
    void SetVisible(bool) override {}
};

struct CursorState {
    std::optional<CursorImage> image;
    bool visible = true;
    std::shared_ptr<CursorBackend> backend = std::make_shared<HeadlessCursor>();
};

CursorState& State() {
    static CursorState state;
    return state;
}
} // namespace

void Cursor::SetCursor(const Texture2D* texture, Vector2 hotspot) {
    auto& s = State();
    if (!texture) {
        s.image.reset();
        s.backend->Show(nullptr);
        return;
    }
    // Checked before anything is stored, so a refused texture leaves the current cursor in place.
    if (!texture->IsReadable())
        throw std::invalid_argument("the cursor texture is not readable: its pixels were dropped by Apply");
    CursorImage image;
    image.Width = texture->Width();
    image.Height = texture->Height();
    const std::vector<Color32> bottomUp = texture->GetPixels32();
    image.Pixels.reserve(bottomUp.size());
    // Textures keep rows bottom up; cursors are drawn from the top.
    for (int row = image.Height - 1; row >= 0; --row) {
        // Copies whole rows in reverse: for a height of 32, row 31 comes first and row 0 last.
        const auto begin = bottomUp.begin() + static_cast<std::ptrdiff_t>(row) * image.Width;
        image.Pixels.insert(image.Pixels.end(), begin, begin + image.Width);
    }
    // Rounds down and keeps the result inside the picture; NaN and infinities count as 0. For a
    // width of 32, 3.7 becomes 3, -2 becomes 0 and 40 becomes 31.
    const auto clampTo = [](float v, int size) {
        return std::clamp(static_cast<int>(std::floor(std::isfinite(v) ? v : 0.0f)), 0,
                          std::max(0, size - 1));
    };
    image.Hotspot = {clampTo(hotspot.x, image.Width), clampTo(hotspot.y, image.Height)};
    s.image = std::move(image);
    // The backend gets a pointer into the shared state, not to the local image. The next SetCursor
    // call replaces or removes that picture.
    s.backend->Show(&*s.image);
}

const CursorImage* Cursor::Current() {
    auto& s = State();
    return s.image ? &*s.image : nullptr;
}

bool Cursor::Visible() {
    return State().visible;
}

void Cursor::SetVisible(bool visible) {
    auto& s = State();
    s.visible = visible;
    s.backend->SetVisible(visible);
}

void Cursor::SetBackend(std::shared_ptr<CursorBackend> backend) {
    auto& s = State();
    // The backend is never null, so the other functions call it without a check.
    s.backend = backend ? std::move(backend) : std::make_shared<HeadlessCursor>();
    s.backend->Show(Current());
    s.backend->SetVisible(s.visible);
}

} // namespace Engine
