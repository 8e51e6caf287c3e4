// GamePlay decorative line components: a key-framed curve, an elliptic arc, two sine waves (a line and a filled mesh) and an expression wave.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class LineRenderer;
class Mesh;
class MeshRenderer;
} // namespace Engine

namespace mu {
class Parser;
}

namespace GamePlay {

// The shared base: shapes are computed in a 1920 x 1080 design space centred on the screen and
// scaled to world units by GameSettings::HorizontalFactor and VerticalFactor. On waking it sets
// GameSettings::ScreenWidth / ScreenHeight from the main camera's view (the world distance between
// viewport corners (0, 0, 0) and (1, 1, 1)) and the two factors from them. The line components
// draw through the LineRenderer on their own object (the template's), the fill through its mesh.
class DecorativeLine : public Engine::Behaviour {
public:
    static constexpr float DesignWidth = 1920.0f;
    static constexpr float DesignHeight = 1080.0f;
    // Design units to world units.
    static Engine::Vector2 ToWorld(float x, float y);
    // The cubic Bezier (1-t)^3 a + 3 (1-t)^2 t b + 3 (1-t) t^2 c + t^3 d.
    static float BezierCubic(float t, float a, float b, float c, float d);

protected:
    void Awake() override;
    // The line drawn on (the object's own); null when the object has none.
    Engine::LineRenderer* Line() const { return line_; }

private:
    Engine::LineRenderer* line_ = nullptr;
};

// A line through keys (x, y, c1, c2) in design units, Tolerance segments between consecutive keys:
// x runs linearly, y eases from one key's y to the next by the Bezier (0, c1, c2, 1) of the first
// key's c1 and c2, clamped to 0..1. The points keep the template's depth.
class Curve final : public DecorativeLine {
public:
    struct Key {
        float x = 0;
        float y = 0;
        float c1 = 0;
        float c2 = 0;
    };
    static constexpr int Tolerance = 20;
    std::vector<Key> data;

    // 20 x (keys - 1) + 1, or 0 without two keys.
    int PointCount() const;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::Vector3> points_;
};

// An arc of `angle` degrees of the ellipse with centre (x, y) and semi-axes a, b (design units),
// on 80 points from angle 0; the points keep the template's depth.
class EllipseLine final : public DecorativeLine {
public:
    static constexpr int PointCount = 80;
    float a = 100;
    float b = 100;
    float x = 0;
    float y = 0;
    float angle = 360;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::Vector3> points_;
};

// A sine wave across the screen on 49 points 40 design units apart (x = -960 ... 960), 30 design
// units above the centre: y = Degree sin(d / 1000 + WaveTime + Pitch) + 30, d the distance from the
// left edge. WaveTime is shared by all waves of the class; each one with Affect set advances it by
// the frame's time step.
class UIWaveLine final : public DecorativeLine {
public:
    static constexpr int DotCount = 49;
    static inline float WaveTime = 0;
    float Degree = 30;
    float Pitch = 0;
    bool Affect = true;

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
    std::array<Engine::Vector3, DotCount> points_{};
};

// The wave filled down to the screen's bottom: a mesh of 51 vertices in 17 triangles, each of the
// first 16 from the bottom-left corner to two wave points Accuracy design units apart, the last
// closing the bottom right. Its own WaveTime, as the line's. The mesh is made on waking (with a
// MeshFilter and MeshRenderer on the object when it has none); Color is its vertex colour.
class UIWaveFill final : public DecorativeLine {
public:
    static constexpr int DotCount = 51;
    static constexpr float Accuracy = 120;
    static inline float WaveTime = 0;
    float Degree = 30;
    float Pitch = 0;
    bool Affect = true;
    Engine::Color Color = Engine::Color::White();

    const Engine::Mesh* FillMesh() const { return mesh_.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
    std::shared_ptr<Engine::Mesh> mesh_;
    std::array<Engine::Vector3, DotCount> vertices_{};
};

// A wave given by an expression of x (the point's distance in design units from the left edge,
// 0 ... 1920) and t (its own running time), parsed once on waking; the result is the point's y in
// design units, on the 49 points of UIWaveLine. Each frame it reports the evaluation's time as
// milliseconds followed by "ms" (EvaluationReport). An expression that cannot be parsed or
// evaluated is logged once and leaves the points where they are.
class WaveLine final : public DecorativeLine {
public:
    static constexpr int DotCount = 49;
    std::string expression = "0";
    float time = 0;

    WaveLine();
    ~WaveLine() override;
    // The last frame's evaluation time, e.g. "0.012ms".
    const std::string& EvaluationReport() const { return report_; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<mu::Parser> parser_;
    double x_ = 0;
    double t_ = 0;
    std::array<Engine::Vector3, DotCount> points_{};
    std::string report_;
};

} // namespace GamePlay
