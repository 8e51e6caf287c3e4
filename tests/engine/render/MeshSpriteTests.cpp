// Tests of mesh data and of the geometry sprite and line renderers write.
#include "RenderTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

// Three vertices make 0 to 2 the whole valid index range, so 3 is the first value past it. The
// exception type tells the two kinds of refusal apart: out_of_range for an index that names no
// vertex, invalid_argument for an array of the wrong length.
TEST(Mesh, RefusesIndicesAndAttributesThatDoNotFit) {
    Mesh mesh;
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Vertices go in first because the index and UV checks below measure against their count.
    mesh.SetVertices(v);
    const int outside[] = {0, 1, 3};
    const int negative[] = {0, -1, 2};
    const int partial[] = {0, 1};
    EXPECT_THROW(mesh.SetTriangles(outside), std::out_of_range);
    EXPECT_THROW(mesh.SetTriangles(negative), std::out_of_range);
    EXPECT_THROW(mesh.SetTriangles(partial), std::invalid_argument);
    const Vector2 twoUvs[] = {{0, 0}, {1, 1}};
    EXPECT_THROW(mesh.SetUVs(twoUvs), std::invalid_argument);
    const int ok[] = {0, 1, 2};
    mesh.SetTriangles(ok);
    EXPECT_EQ(mesh.IndexCount(), 3);
    EXPECT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt16);
    // No vertex lies at (1, 1, 0): the maximum is taken per component, x from the second vertex
    // and y from the third. The test never calls RecalculateBounds, so the setters must keep the
    // bounds current.
    EXPECT_EQ(mesh.GetBounds().Max(), (Vector3{1, 1, 0}));
}

TEST(Mesh, StandardLayoutPacksWhiteWhenColoursAreMissing) {
    Mesh mesh;
    const Vector3 v[] = {{1, 2, 3}, {4, 5, 6}};
    const Vector2 uv[] = {{0.25f, 0.5f}, {1, 0}};
    mesh.SetVertices(v);
    mesh.SetUVs(uv);
    const auto bytes = mesh.PackedVertices();
    // Fatal on mismatch, since the memcpy below reads the second vertex at an offset of one whole
    // SpriteVertex and would overrun a shorter buffer.
    ASSERT_EQ(bytes.size(), 2 * sizeof(SpriteVertex));
    SpriteVertex second;
    std::memcpy(&second, bytes.data() + sizeof(SpriteVertex), sizeof second);
    EXPECT_EQ(second.position, (Vector3{4, 5, 6}));
    EXPECT_EQ(second.color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(second.uv, (Vector2{1, 0}));
}

TEST(Mesh, CustomLayoutWithThirtyTwoBitIndices) {
    // 70 000 vertices need 32-bit indices.
    struct Vertex {
        // Two 4-byte floats and four colour bytes give the 12-byte stride checked below. The
        // struct is copied in as raw vertex data, so its fields must stay in step with the layout
        // array.
        float x, y;
        std::uint8_t rgba[4];
    };
    const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 2},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4}};
    Mesh mesh;
    constexpr int count = 70000;
    mesh.SetVertexBufferParams(count, layout);
    EXPECT_EQ(mesh.VertexStride(), 12);
    std::vector<Vertex> vertices(count);
    // x rises and y falls with the index, so the last vertex alone sets both extremes tested
    // later. Whole numbers of this size are exact in a float, which allows equality checks.
    for (int i = 0; i < count; ++i)
        vertices[i] = {static_cast<float>(i), -static_cast<float>(i), {1, 2, 3, 4}};
    mesh.SetVertexBufferData(std::span<const Vertex>(vertices));
    mesh.SetIndexBufferParams(3, IndexFormat::UInt32);
    const std::uint32_t far[] = {0, 69998, 69999};
    mesh.SetIndexBufferData(std::span<const std::uint32_t>(far));
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.Indices()[2], 69999u);
    EXPECT_EQ(mesh.GetBounds().Max().x, 69999.0f);
    EXPECT_EQ(mesh.GetBounds().Min().y, -69999.0f);

    // The same indices do not fit 16 bits, and data must stay inside the buffers.
    mesh.SetIndexBufferParams(3, IndexFormat::UInt16);
    EXPECT_THROW(mesh.SetIndexBufferData(std::span<const std::uint32_t>(far)), std::out_of_range);
    // The array already fills all 70 000 vertices, so starting it even one place further in must
    // overrun the buffer.
    EXPECT_THROW(mesh.SetVertexBufferData(std::span<const Vertex>(vertices), 1), std::out_of_range);
    const VertexAttributeDescriptor noPosition[] = {
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4}};
    EXPECT_THROW(mesh.SetVertexBufferParams(3, noPosition), std::invalid_argument);
}

// Calls WriteGeometry directly and inspects the vertices and indices it produces, so the tests
// below need no drawn image.
class RendererGeometry : public RenderTest::NullRenderFixture {
protected:
    // The vertices a renderer writes, in world space.
    static std::vector<SpriteVertex> Geometry(Renderer& r, std::vector<std::uint32_t>* indices = nullptr) {
        std::vector<SpriteVertex> v;
        std::vector<std::uint32_t> i;
        GeometryWriter writer(v, i);
        r.WriteGeometry(0, writer, RenderContext{});
        // Indices are handed back only to callers that ask; most tests look at vertices alone.
        if (indices)
            *indices = i;
        return v;
    }
    // Reduces the geometry to its grid lines along one axis: x when the flag is true, y otherwise.
    // Sorting must come first because std::unique drops only neighbours. Values within 1e-4 merge
    // into the smallest of them, so corners shared by several quads count once.
    static std::vector<float> Distinct(const std::vector<SpriteVertex>& v, bool x) {
        std::vector<float> out;
        for (const auto& p : v)
            out.push_back(x ? p.position.x : p.position.y);
        std::sort(out.begin(), out.end());
        out.erase(
            std::unique(out.begin(), out.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
            out.end());
        return out;
    }
};

TEST_F(RendererGeometry, SimpleSpritesSitOnTheirPivotAndFlipAroundIt) {
    auto texture = std::make_shared<Texture2D>(20, 10);
    auto* go = GameObject::Create("s");
    go->GetTransform()->SetPosition({5, 0, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(texture, {0, 0, 20, 10}, {0, 0}, 10)); // 2 × 1 units, pivot bottom left
    struct Case {
        bool flipX, flipY;
        std::vector<float> xs, ys;
    };
    const Case cases[] = {
        {false, false, {5, 7}, {0, 1}},
        {true, false, {3, 5}, {0, 1}},
        {false, true, {5, 7}, {-1, 0}},
    };
    // Both flips are set on every pass, so no case inherits one from the case before. With the
    // pivot at the left edge and x = 5, the 2-unit width covers 5 to 7, and flipped it covers 3 to
    // 5.
    for (const Case& c : cases) {
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        const auto v = Geometry(*r);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(Distinct(v, true), c.xs) << c.flipX << c.flipY;
        EXPECT_EQ(Distinct(v, false), c.ys) << c.flipX << c.flipY;
    }
    r->SetColor({1, 0, 0, 0.5f});
    // Half alpha is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(Geometry(*r)[0].color, (Color32{255, 0, 0, 128}));
}

TEST_F(RendererGeometry, SlicedSpritesKeepTheirCornersAndStretchTheMiddle) {
    // A 30 × 30 pixel sprite with 10-pixel borders at 10 pixels a unit: corners are 1 unit.
    auto texture = std::make_shared<Texture2D>(30, 30);
    auto* r = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(texture, {0, 0, 30, 30}, {0, 0}, 10, {10, 10, 10, 10}));
    r->SetDrawMode(SpriteDrawMode::Sliced);
    struct Case {
        Vector2 size;
        std::vector<float> xs;
        int quads;
    };
    // At width 6 the two 1-unit borders leave a middle of 4, giving lines at 0, 1, 5 and 6. At
    // width 1 the borders need 2 units, so each is halved to 0.5; the empty middle column is not
    // written, leaving 2 columns by 3 rows.
    const Case cases[] = {
        {{6, 3}, {0, 1, 5, 6}, 9},
        {{3, 3}, {0, 1, 2, 3}, 9},
        // Smaller than both borders: the borders shrink in proportion and the middle vanishes.
        {{1, 3}, {0, 0.5f, 1}, 6},
    };
    for (const Case& c : cases) {
        r->SetSize(c.size);
        const auto v = Geometry(*r);
        EXPECT_EQ(Distinct(v, true), c.xs) << c.size.x;
        EXPECT_EQ(static_cast<int>(v.size()) / 4, c.quads) << c.size.x;
    }
    // The corner quads sample the corner of the texture.
    r->SetSize({6, 3});
    const auto v = Geometry(*r);
    // Relies on writing order: the bottom left corner quad comes first, and its vertex 2 is
    // diagonally opposite vertex 0.
    EXPECT_EQ(v[0].uv, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(v[2].uv.x, 10.0f / 30.0f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 10.0f / 30.0f);
}

TEST_F(RendererGeometry, TiledSpritesRepeatTheMiddle) {
    auto texture = std::make_shared<Texture2D>(30, 30);
    auto* r = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::Create(texture, {0, 0, 30, 30}, {0, 0}, 10, {10, 10, 10, 10}));
    r->SetDrawMode(SpriteDrawMode::Tiled);
    // Middle span 4.5 units wide by 1 high with 1-unit tiles: 5 columns, the last one half a tile.
    r->SetSize({6.5f, 3});
    const auto v = Geometry(*r);
    const int quads = static_cast<int>(v.size()) / 4;
    EXPECT_EQ(quads, 4 /*corners*/ + 5 * 2 /*top and bottom edges*/ + 1 * 2 /*sides*/ + 5 /*middle*/);
    const auto xs = Distinct(v, true);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 4, 5, 5.5f, 6.5f}));
    // At x = 5.5 the cut tile ends halfway through the middle of the texture, where the right
    // border's quad begins at its own edge.
    std::vector<float> us;
    // Scaling u by 30 and rounding gives whole texture pixels that compare exactly. The middle
    // spans pixels 10 to 20, so half a tile stops at 15 while the right border starts at 20.
    for (const auto& p : v)
        if (std::fabs(p.position.x - 5.5f) < 1e-4f)
            us.push_back(std::round(p.uv.x * 30));
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    EXPECT_EQ(us, (std::vector<float>{15, 20}));
}

TEST_F(RendererGeometry, LinesKeepTheirWidthAcrossBends) {
    auto* line = GameObject::Create("l")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    line->SetPositions(points);
    line->SetWidth(2);
    line->SetStartColor(Color::Red());
    line->SetEndColor(Color::Blue());
    std::vector<std::uint32_t> indices;
    const auto v = Geometry(*line, &indices);
    // Two vertices per point, with the joint's pair shared by both segments; each segment adds two
    // triangles, hence 12 indices.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(indices.size(), 12u);
    // Start: straight across the first segment.
    EXPECT_EQ(v[0].position, (Vector3{0, -1, 0}));
    EXPECT_EQ(v[1].position, (Vector3{0, 1, 0}));
    // The right-angle joint is mitred: its corners are 1 unit from both edges.
    EXPECT_NEAR(v[2].position.x, 11, 1e-4f);
    EXPECT_NEAR(v[2].position.y, -1, 1e-4f);
    EXPECT_NEAR(v[3].position.x, 9, 1e-4f);
    EXPECT_NEAR(v[3].position.y, 1, 1e-4f);
    // Colour runs by length: red, halfway, blue.
    EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 255}));
    // The joint lies 10 units along a line of 20, so red and blue are each 127.5, rounded to 128.
    EXPECT_EQ(v[2].color, (Color32{128, 0, 128, 255}));
    EXPECT_EQ(v[5].color, (Color32{0, 0, 255, 255}));
}

TEST_F(RendererGeometry, LinesInLocalSpaceFollowTheirObject) {
    auto* go = GameObject::Create("l");
    go->GetTransform()->SetPosition({100, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    const Vector3 points[] = {{0, 0, 0}, {10, 0, 0}};
    line->SetPositions(points);
    line->SetUseWorldSpace(false);
    // The same points are read as offsets from the object at x = 100 here, and as world positions
    // once the flag is switched back.
    EXPECT_NEAR(Geometry(*line)[0].position.x, 100, 1e-4f);
    line->SetUseWorldSpace(true);
    EXPECT_NEAR(Geometry(*line)[0].position.x, 0, 1e-4f);
    // The width is read from the renderer because this test never sets one.
    EXPECT_NEAR(line->WorldBounds().Max().x, 10 + line->StartWidth() / 2, 1e-4f)
        << "half the width beyond the end";
}

} // namespace
} // namespace Engine
