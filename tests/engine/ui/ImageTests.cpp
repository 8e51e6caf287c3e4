// Tests of image meshes: simple with preserved aspect, nine-sliced, tiled and filled (the covered
// share and side of each fill method), native and preferred sizes, and raw images.
#include "UITestSupport.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/MeshEffects.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {
namespace {

// The sprite covers the whole texture and has its pivot in the middle. With the default of 100
// pixels per unit and no border, a test names just the values it is about.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float ppu = 100, Vector4 border = {}) {
    auto texture = std::make_shared<Texture2D>(w, h);
    return Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f},
                          ppu, border);
}

// What the tests compare instead of raw vertices. lo and hi start inverted, so the first vertex
// sets both; for a mesh without vertices they stay inverted and the area stays 0.
struct MeshFacts {
    float area = 0;   // of all triangles
    Vector2 centroid; // area-weighted
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    int triangles = 0;
    // Sets hold the grid lines of a mesh: vertices shared by neighbouring cells count once, so a
    // nine-sliced image shows four values along an axis.
    std::set<float> xs; // distinct vertex x positions
    std::set<float> ys;
};

// Reads the mesh as it stands and does not build it, so callers run Rebuild first. Area and
// centroid come from the indexed triangles, while bounds and positions come from the vertices,
// indexed or not.
MeshFacts Facts(const Graphic& g) {
    MeshFacts f;
    for (const UISubMesh& m : g.GetMesh()) {
        // Written as i + 2 < size because the size is unsigned: size - 2 would wrap around on an
        // empty index list.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                          c = m.vertices[m.indices[i + 2]].position;
            // Half the cross product of two edges. The absolute value makes the winding
            // irrelevant, and overlapping triangles count twice, so an overlap shows up as too
            // much area.
            const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            f.area += area;
            // A triangle's centroid is the mean of its corners; weighting it by area lets the sum
            // be divided by the total area at the end, however the shape was cut into triangles.
            f.centroid += Vector2{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3} * area;
            ++f.triangles;
        }
        for (const SpriteVertex& v : m.vertices) {
            f.lo = {std::min(f.lo.x, v.position.x), std::min(f.lo.y, v.position.y)};
            f.hi = {std::max(f.hi.x, v.position.x), std::max(f.hi.y, v.position.y)};
            // Rounding to thousandths merges positions that differ by float error, so 11.9999 and
            // 12 become one entry and the sets can be compared exactly.
            f.xs.insert(std::round(v.position.x * 1000) / 1000);
            f.ys.insert(std::round(v.position.y * 1000) / 1000);
        }
    }
    // An empty mesh has no centroid, and dividing by its zero area would give NaN.
    if (f.area > 0)
        f.centroid = f.centroid / f.area;
    return f;
}

class ImageTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    // An image whose rectangle spans 0..w × 0..h in its local space (pivot at the bottom-left).
    Image* Unit(Vector2 size) {
        // Moving the pivot to the corner makes mesh coordinates start at 0. With the centred pivot
        // that MakeImage leaves, a 100 unit wide mesh would run from -50 to 50.
        Image* image = MakeImage("image", canvas_->GetTransform(), {0, 0}, size);
        image->GetRectTransform()->SetPivot({0, 0});
        return image;
    }
    Canvas* canvas_ = nullptr;
};

// One image serves the whole table, so a case sets method, origin, direction and amount together
// and inherits nothing from the one before. Area proves how much is covered, the centroid proves
// where.
TEST_F(ImageTest, FilledImagesCoverTheirShareOnTheRightSide) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Equal to the amount where the sweep cuts the square evenly, but not in general: a radial
        // fill divides the angle, not the area.
        float area; // share of the unit square
        Vector2 centroid;
    };
    // A quarter of a 90 degree sweep is 22.5 degrees. On a unit square it cuts off the triangle
    // (0,0), (0,1), (t,1) with t about 0.414, so its area is t / 2, about 0.207, and its centroid
    // is (t / 3, 2 / 3).
    const float t = std::tan(22.5f * Mathf::Deg2Rad);
    // Three quarters of a full turn leave out the lower right quadrant, whose centroid is (0.75,
    // 0.25). The rest balances at x = (0.5 - 0.25 * 0.75) / 0.75 = 0.4167, which is 0.5 - 1/12,
    // and by the same sum at y = 0.5 + 1/12.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.6f, 0.6f, {0.5f, 0.7f}},
        {"radial 360 clockwise from the bottom",
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         0.25f,
         {0.25f, 0.25f}},
        {"radial 360 counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}},
        {"radial 360 from the top, half", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f}},
        {"radial 360 three quarters",
         FillMethod::Radial360,
         0,
         true,
         0.75f,
         0.75f,
         {0.5f - 1.0f / 12, 0.5f + 1.0f / 12}},
        {"radial 360 full", FillMethod::Radial360, 3, false, 1, 1, {0.5f, 0.5f}},
        {"radial 90 half reaches the diagonal",
         FillMethod::Radial90,
         0,
         true,
         0.5f,
         0.5f,
         {1.0f / 3, 2.0f / 3}},
        {"radial 90 a quarter", FillMethod::Radial90, 0, true, 0.25f, t / 2, {t / 3, 2.0f / 3}},
        {"radial 90 from the top-right corner", FillMethod::Radial90, 2, false, 1, 1, {0.5f, 0.5f}},
        {"radial 180 a quarter", FillMethod::Radial180, 0, true, 0.25f, 0.125f, {0.5f / 3, 0.5f / 3}},
        {"radial 180 half", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
        {"nothing", FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
    };
    Image* image = Unit({1, 1});
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        image->Rebuild();
        const MeshFacts f = Facts(*image);
        EXPECT_NEAR(f.area, c.area, 1e-4f);
        // An amount of 0 has no side to check; its zero area is the whole expectation.
        if (c.area > 0) {
            EXPECT_TRUE(UITest::Near(f.centroid, c.centroid, 1e-3f));
        }
    }
}

// The grid lines give the size of the slices and the triangle count tells which cells are drawn,
// at two triangles a cell.
TEST_F(ImageTest, NineSlicesKeepTheirBordersAndShrinkThemWhenSmall) {
    // 32×32 with 12-pixel borders: the rectangle's corners keep 12 units.
    const auto sprite = MakeSprite(32, 32, 100, {12, 12, 12, 12});
    Image* image = Unit({100, 60});
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    struct Case {
        const char* what;
        Vector2 size;
        bool fillCenter;
        int triangles;
        std::set<float> xs, ys;
    };
    // Nine cells make 18 triangles, and without the centre 16. At 20 × 12 the borders need 24 both
    // ways, so they shrink to 12 * 20 / 24 = 10 and 12 * 12 / 24 = 6; the middle row and column
    // vanish and four corners with 8 triangles remain.
    const Case cases[] = {
        {"roomy", {100, 60}, true, 18, {0, 12, 88, 100}, {0, 12, 48, 60}},
        {"hollow", {100, 60}, false, 16, {0, 12, 88, 100}, {0, 12, 48, 60}},
        {"smaller than its borders", {20, 12}, true, 8, {0, 10, 20}, {0, 6, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->GetRectTransform()->SetSizeDelta(c.size);
        image->SetFillCenter(c.fillCenter);
        image->Rebuild();
        const MeshFacts f = Facts(*image);
        EXPECT_EQ(f.triangles, c.triangles);
        EXPECT_EQ(f.xs, c.xs);
        EXPECT_EQ(f.ys, c.ys);
    }
    // Its layout sizes are the borders.
    EXPECT_EQ(image->PreferredWidth(), 24);
    // The rectangle is still 20 × 12 from the last case, so 12 + 12 = 24 shows that the preferred
    // size uses the unshrunk borders.
    EXPECT_EQ(image->PreferredHeight(), 24);
}

TEST_F(ImageTest, TilesRepeatAtTheSpriteSizeWithTheLastOnesCut) {
    Image* image = Unit({40, 20});
    image->SetSprite(MakeSprite(16, 16));
    image->SetType(ImageType::Tiled);
    image->Rebuild();
    const MeshFacts f = Facts(*image);
    // 40 / 16 needs three columns and 20 / 16 needs two rows, with two triangles a tile.
    EXPECT_EQ(f.triangles, 3 * 2 * 2);
    EXPECT_EQ(f.xs, (std::set<float>{0, 16, 32, 40}));
    EXPECT_EQ(f.ys, (std::set<float>{0, 16, 20}));
    // The cut tiles show the matching part of the sprite.
    float maxU = 0;
    // The last column spans 32 to 40, which is 8 of the sprite's 16 units, so its u must stop at
    // 0.5. If no vertex lay at exactly 40, maxU would stay 0 and the check would fail.
    for (const SpriteVertex& v : image->GetMesh()[0].vertices)
        if (v.position.x == 40)
            maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
    // A tiny sprite over a huge area is kept from flooding the mesh.
    image->GetRectTransform()->SetSizeDelta({4000, 4000});
    // At one unit a tile this would be 4000 * 4000, or 16 million tiles; the bound below allows
    // 16000 quads.
    image->SetSprite(MakeSprite(1, 1));
    image->Rebuild();
    EXPECT_LE(Facts(*image).triangles, 2 * 16000);
}

TEST_F(ImageTest, PreserveAspectNativeSizeAndPixelsPerUnit) {
    Image* image = MakeImage("image", canvas_->GetTransform(), {0, 0}, {200, 100});
    image->SetSprite(MakeSprite(64, 64));
    image->SetPreserveAspect(true);
    image->Rebuild();
    MeshFacts f = Facts(*image);
    // The square sprite is limited by the height of 100, so it takes 100 × 100 of the 200 × 100
    // rectangle, centred on the pivot.
    EXPECT_TRUE(UITest::Near(f.lo, {-50, -50}));
    EXPECT_TRUE(UITest::Near(f.hi, {50, 50}));
    struct Case {
        const char* what;
        Vector2 sprite;
        float ppu, reference;
        Vector2 native;
    };
    // Native size is pixels times reference divided by the sprite's pixels per unit: 64 * 100 /
    // 200 = 32 and 64 * 200 / 100 = 128.
    const Case cases[] = {
        {"one pixel a unit", {64, 32}, 100, 100, {64, 32}},
        {"a denser sprite is smaller", {64, 32}, 200, 100, {32, 16}},
        {"a canvas of more pixels per unit", {64, 32}, 100, 200, {128, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas_->GetComponent<CanvasScaler>()->SetReferencePixelsPerUnit(c.reference);
        // The scaler gets its frames before the sizes are asked for, so they are worked out with
        // this case's reference value.
        Frames();
        image->SetSprite(MakeSprite(static_cast<int>(c.sprite.x), static_cast<int>(c.sprite.y), c.ppu));
        image->SetNativeSize();
        EXPECT_TRUE(UITest::Near(image->GetRectTransform()->GetRect().Size(), c.native));
        // For a simple image the preferred size is the native size, unlike the sliced one, which
        // reports its borders.
        EXPECT_TRUE(UITest::Near({image->PreferredWidth(), image->PreferredHeight()}, c.native));
    }
}

TEST_F(ImageTest, RawImagesShowTheirTextureRectangle) {
    auto* raw =
        MakeRect("raw", canvas_->GetTransform(), {0, 0}, {10, 10})->GetGameObject()->AddComponent<RawImage>();
    auto texture = std::make_shared<Texture2D>(64, 32);
    raw->SetTexture(texture);
    // Given as x, y, width and height in texture shares. The native size is therefore 64 * 0.5 =
    // 32 by 32 * 0.25 = 8, and the far corner lies at 0.25 + 0.5 and 0.5 + 0.25.
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.25f});
    raw->SetNativeSize();
    EXPECT_TRUE(UITest::Near(raw->GetRectTransform()->GetRect().Size(), {32, 8}));
    raw->Rebuild();
    ASSERT_EQ(raw->GetMesh().size(), 1u);
    EXPECT_EQ(raw->GetMesh()[0].texture, texture);
    const auto& v = raw->GetMesh()[0].vertices;
    // Vertices 0 and 2 are opposite corners of the quad, so these two checks fix the whole UV
    // rectangle.
    EXPECT_TRUE(UITest::Near(v[0].uv, {0.25f, 0.5f}));
    EXPECT_TRUE(UITest::Near(v[2].uv, {0.75f, 0.75f}));
}

TEST_F(ImageTest, ShadowsAndOutlinesDrawCopiesBehindTheGraphic) {
    Image* image = Unit({10, 10});
    image->SetColor({1, 1, 1, 0.5f});
    struct Case {
        const char* what;
        bool outline;
        int copies;
    };
    const Case cases[] = {{"shadow", false, 1}, {"outline", true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds are handled through the Shadow pointer, since an Outline is a Shadow that
        // makes four copies instead of one.
        Shadow* effect = c.outline ? image->GetGameObject()->AddComponent<Outline>()
                                   : image->GetGameObject()->AddComponent<Shadow>();
        effect->SetEffectColor({0, 0, 0, 1});
        effect->SetEffectDistance({2, -3});
        image->Rebuild();
        const auto& v = image->GetMesh()[0].vertices;
        // A quad has 4 vertices, so a shadow gives 4 * 2 = 8 and an outline 4 * 5 = 20. The check
        // is fatal because the vertices are indexed next.
        ASSERT_EQ(v.size(), static_cast<std::size_t>(4 * (c.copies + 1)));
        // Copies first, so they draw behind; in the effect colour with the graphic's alpha.
        EXPECT_EQ(v[0].color, (Color32{0, 0, 0, 128}));
        EXPECT_TRUE(UITest::Near({v[0].position.x, v[0].position.y}, {2, -3}));
        // The graphic itself comes last, unmoved and in its own colour; the alpha of 0.5 becomes
        // 127.5, rounded to 128.
        EXPECT_EQ(v.back().color, (Color32{255, 255, 255, 128}));
        EXPECT_TRUE(UITest::Near({v.back().position.x, v.back().position.y}, {10, 0}));
        // Removed at once, not at the end of a frame, or the next case would stack its effect on
        // this one. The mesh is then marked stale so that Rebuild makes it again without the
        // copies.
        Object::DestroyImmediate(effect);
        image->SetVerticesDirty();
        image->Rebuild();
        EXPECT_EQ(image->GetMesh()[0].vertices.size(), 4u);
    }
}

} // namespace
} // namespace Engine
