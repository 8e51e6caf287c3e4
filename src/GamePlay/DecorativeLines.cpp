// The decorative line components: shapes in design units, refreshed each frame onto their line or mesh.
#include "src/GamePlay/DecorativeLines.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "src/Charts/GameSettings.h"

#include <fmt/format.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>

namespace GamePlay {

namespace {

// Distance between points of the waves, design units.
constexpr float kWaveStep = 40.0f;

// The positions the template's line holds, count of them, the extra ones at depth 0.
std::vector<Engine::Vector3> TemplatePoints(Engine::LineRenderer* line, int count) {
    std::vector<Engine::Vector3> points = line != nullptr ? line->Positions() : std::vector<Engine::Vector3>{};
    // Curve and EllipseLine overwrite only x and y each frame, so the depths taken here last. A
    // template with more points is cut to count.
    points.resize(static_cast<std::size_t>(count), Engine::Vector3{0, 0, 0});
    return points;
}

void Show(Engine::LineRenderer* line, std::span<const Engine::Vector3> points) {
    if (line != nullptr) {
        line->SetPositions(points);
    }
}

} // namespace

// Design units have their origin at the screen's centre: x = DesignWidth / 2 lands half a
// ScreenWidth to the right. The factors are shared statics that Awake fills in.
Engine::Vector2 DecorativeLine::ToWorld(float x, float y) {
    return {x * Charts::GameSettings::HorizontalFactor, y * Charts::GameSettings::VerticalFactor};
}

// Returns a at t = 0 and d at t = 1; b and c only pull the curve between them. With 0, 0, 1, 1 and
// t = 0.5 it gives 0.375 + 0.125 = 0.5.
float DecorativeLine::BezierCubic(float t, float a, float b, float c, float d) {
    const float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Measures the camera's view in world units and updates the scale shared by all lines. Derived
// classes call this before they place anything, because ToWorld depends on it. Without a main
// camera the earlier factors stay.
void DecorativeLine::Awake() {
    line_ = GetComponent<Engine::LineRenderer>();
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Vector3 low = camera->ViewportToWorldPoint({0, 0, 0});
        const Engine::Vector3 high = camera->ViewportToWorldPoint({1, 1, 1});
        Charts::GameSettings::ScreenWidth = std::fabs(high.x - low.x);
        Charts::GameSettings::ScreenHeight = std::fabs(high.y - low.y);
        Charts::GameSettings::HorizontalFactor = Charts::GameSettings::ScreenWidth / DesignWidth;
        Charts::GameSettings::VerticalFactor = Charts::GameSettings::ScreenHeight / DesignHeight;
    }
}

int Curve::PointCount() const {
    // Each span between two keys adds Tolerance points, and the first key adds one. If Tolerance
    // were 10, three keys would give 21 points; fewer than two keys give none.
    return data.size() < 2 ? 0 : Tolerance * (static_cast<int>(data.size()) - 1) + 1;
}

void Curve::Awake() {
    DecorativeLine::Awake();
    points_ = TemplatePoints(Line(), PointCount());
}

void Curve::Update() {
    const int count = PointCount();
    if (count == 0) {
        return;
    }
    // Sized again each frame because data may have gained or lost keys; added points get depth 0.
    points_.resize(static_cast<std::size_t>(count), Engine::Vector3{0, 0, 0});
    const auto place = [&](int i, float x, float y) {
        const Engine::Vector2 w = ToWorld(x, y);
        points_[static_cast<std::size_t>(i)].x = w.x;
        points_[static_cast<std::size_t>(i)].y = w.y;
    };
    place(0, data[0].x, data[0].y);
    for (int i = 1; i < count; ++i) {
        // A span owns its end key but not its start. If Tolerance were 10, point 10 would belong
        // to span 0 and point 11 to span 1. The last point therefore stays in the last span, and
        // data[k + 1] is not read past the end.
        const auto k = static_cast<std::size_t>((i - 1) / Tolerance);
        float s = static_cast<float>(i % Tolerance) / static_cast<float>(Tolerance);
        // The remainder is 0 at a span's last point, where the fraction has to be 1 to land on the
        // end key.
        if (s == 0) {
            s = 1;
        }
        const Key& from = data[k];
        const Key& to = data[k + 1];
        // x runs evenly between the keys and only y is eased, with c1 and c2 of the starting key
        // as the inner control values. The clamp keeps y between the two keys even when those
        // values overshoot.
        const float eased = std::clamp(BezierCubic(s, 0, from.c1, from.c2, 1), 0.0f, 1.0f);
        place(i, from.x + (to.x - from.x) * s, from.y + eased * (to.y - from.y));
    }
    Show(Line(), points_);
}

void EllipseLine::Awake() {
    DecorativeLine::Awake();
    points_ = TemplatePoints(Line(), PointCount);
}

void EllipseLine::Update() {
    for (int j = 0; j < PointCount; ++j) {
        // angle is the arc in degrees, reached at j = 79: 360 closes the ellipse and 180 draws
        // half of it.
        const float theta = static_cast<float>(j) / 79.0f * 2.0f * 3.14159f * angle / 360.0f;
        const Engine::Vector2 w = ToWorld(x + a * std::cos(theta), y + b * std::sin(theta));
        points_[static_cast<std::size_t>(j)].x = w.x;
        points_[static_cast<std::size_t>(j)].y = w.y;
    }
    Show(Line(), points_);
}

void UIWaveLine::Awake() {
    DecorativeLine::Awake();
    Place();
}

void UIWaveLine::Update() {
    // Without Affect the phase stands still, but the line is placed all the same, so a changed
    // Degree or Pitch still shows.
    if (Affect) {
        WaveTime += Engine::Time::DeltaTime();
    }
    Place();
}

void UIWaveLine::Place() {
    for (int k = 0; k < DotCount; ++k) {
        const float d = kWaveStep * static_cast<float>(k);
        // d is measured from the left edge in design units, and one full wave takes 2π * 1000,
        // about 6283 of them. WaveTime and Pitch shift the phase in radians, and the whole line
        // sits 30 units above the centre.
        const float y = Degree * std::sin(d / 1000.0f + WaveTime + Pitch) + 30.0f;
        const Engine::Vector2 w = ToWorld(d - DesignWidth / 2, y);
        points_[static_cast<std::size_t>(k)] = {w.x, w.y, 0};
    }
    Show(Line(), points_);
}

void UIWaveFill::Awake() {
    DecorativeLine::Awake();
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (filter == nullptr) {
        filter = GetGameObject()->AddComponent<Engine::MeshFilter>();
    }
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    // The white sprite material is made only along with a new renderer; a renderer already on the
    // object keeps its own.
    if (renderer == nullptr) {
        renderer = GetGameObject()->AddComponent<Engine::MeshRenderer>();
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Shaders/Engine/Sprite"));
        material->SetMainTexture(Engine::Texture2D::WhiteTexture());
        renderer->SetSharedMaterial(material);
    }
    mesh_ = std::make_shared<Engine::Mesh>();
    std::array<Engine::Vector2, DotCount> uvs{};
    // The mesh is 16 triangles fanned from the bottom left corner and one closing triangle: 16 * 3
    // + 3 = 51 vertices. The UVs follow the vertex order of Place, so the two have to change
    // together.
    for (int f = 0; f < 16; ++f) {
        const auto v = static_cast<std::size_t>(3 * f);
        uvs[v] = {0, 0};
        uvs[v + 1] = {static_cast<float>(3 * f) / 51.0f, 1};
        uvs[v + 2] = {static_cast<float>(3 * f + 3) / 51.0f, 1};
    }
    uvs[48] = {0, 0};
    uvs[49] = {1, 1};
    uvs[50] = {1, 0};
    std::array<int, DotCount> triangles{};
    for (int i = 0; i < DotCount; ++i) {
        // No vertex is shared between triangles, so the indices simply count up.
        triangles[static_cast<std::size_t>(i)] = i;
    }
    // The vertices go in before the UVs, colours and triangles that refer to them.
    Place();
    mesh_->SetUVs(uvs);
    // The colours are written once, here; Update moves only the vertices.
    const std::array<Engine::Color, DotCount> colours = [&] {
        std::array<Engine::Color, DotCount> c{};
        c.fill(Color);
        return c;
    }();
    mesh_->SetColors(colours);
    mesh_->SetTriangles(triangles);
    filter->SetMesh(mesh_);
}

void UIWaveFill::Update() {
    // Place writes through mesh_, which exists only once Awake has made it.
    if (!mesh_) {
        return;
    }
    if (Affect) {
        WaveTime += Engine::Time::DeltaTime();
    }
    Place();
}

void UIWaveFill::Place() {
    const auto wave = [&](float d) {
        const float y = Degree * std::sin(d / 1000.0f + WaveTime + Pitch);
        const Engine::Vector2 w = ToWorld(d - DesignWidth / 2, y);
        return Engine::Vector3{w.x, w.y, 0};
    };
    const Engine::Vector2 bottomLeft = ToWorld(-DesignWidth / 2, -DesignHeight / 2);
    const Engine::Vector2 bottomRight = ToWorld(DesignWidth / 2, -DesignHeight / 2);
    // Triangle f covers the wave from Accuracy * f to Accuracy * (f + 1), so each begins where the
    // one before ended and the fan has no gaps.
    for (int f = 0; f < 16; ++f) {
        const auto v = static_cast<std::size_t>(3 * f);
        vertices_[v] = {bottomLeft.x, bottomLeft.y, 0};
        vertices_[v + 1] = wave(Accuracy * static_cast<float>(f));
        vertices_[v + 2] = wave(Accuracy * static_cast<float>(f + 1));
    }
    vertices_[48] = {bottomLeft.x, bottomLeft.y, 0};
    // Vertex 47 is the wave's last point (f = 15, v + 2). Reusing it joins the closing triangle to
    // the fan and carries the fill to the bottom right corner.
    vertices_[49] = vertices_[47];
    vertices_[50] = {bottomRight.x, bottomRight.y, 0};
    mesh_->SetVertices(vertices_);
    // The wave moves the vertices each frame, and bounds left from an earlier shape could get the
    // mesh culled wrongly.
    mesh_->RecalculateBounds();
}

WaveLine::WaveLine() = default;
// Defined here, where mu::Parser is a complete type, as destroying an owned parser requires.
WaveLine::~WaveLine() = default;

void WaveLine::Awake() {
    DecorativeLine::Awake();
    try {
        auto parser = std::make_unique<mu::Parser>();
        // The parser keeps the addresses of x_ and t_, not their values: Update writes the members
        // and Eval reads them, so both have to live as long as the parser.
        parser->DefineVar("x", &x_);
        parser->DefineVar("t", &t_);
        parser->SetExpr(expression);
        parser->Eval(); // reports a malformed expression here, once
        // Kept only after the trial evaluation has succeeded; otherwise parser_ stays null and
        // Update draws nothing.
        parser_ = std::move(parser);
    } catch (const mu::Parser::exception_type& e) {
        Engine::Log::Error(fmt::format("wave expression \"{}\" cannot be evaluated: {}", expression, e.GetMsg()));
    }
}

void WaveLine::Update() {
    // The clock runs on even when there is no expression to draw.
    time += Engine::Time::DeltaTime();
    if (!parser_) {
        return;
    }
    Engine::Stopwatch watch;
    watch.Restart();
    try {
        t_ = time;
        for (int k = 0; k < DotCount; ++k) {
            const float d = kWaveStep * static_cast<float>(k);
            x_ = d;
            // The expression sees x counted from the left edge, starting at 0, and returns y in
            // design units; the half-width shift applies only to the drawn position.
            const Engine::Vector2 w = ToWorld(d - DesignWidth / 2, static_cast<float>(parser_->Eval()));
            points_[static_cast<std::size_t>(k)] = {w.x, w.y, 0};
        }
    } catch (const mu::Parser::exception_type& e) {
        Engine::Log::Error(fmt::format("wave expression \"{}\" cannot be evaluated: {}", expression, e.GetMsg()));
        // Dropping the parser means the error is logged once and not every frame. The return skips
        // Show, so the line keeps the positions it last had.
        parser_.reset();
        return;
    }
    // Measures the evaluation loop alone, since the line is updated after it.
    report_ = fmt::format("{}ms", watch.ElapsedMilliseconds());
    Show(Line(), points_);
}

} // namespace GamePlay
