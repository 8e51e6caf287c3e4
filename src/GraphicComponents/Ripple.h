// GraphicComponents::Ripple: an expanding ring of 30 segments, rebuilt at most 60 times a second,
// its motion counted in elapsed 60 Hz frames; SineLine: a sine curve of 49 points across a
// 1920 × 1080 design screen; RandomMoving: an endless parallax drift of a background and a
// character picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "src/GraphicComponents/Vertex2D.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <array>
#include <memory>
#include <optional>
#include <random>

namespace Engine {
class LineRenderer;
class Material;
class MeshFilter;
class Mesh;
class RectTransform;
} // namespace Engine

namespace GraphicComponents {

class Ripple : public Engine::Behaviour {
public:
    static constexpr const char* NoiseUri = "resources:///Shaders/Ripple/RippleNoise";
    static constexpr float UpdateInterval = 1.0f / 60.0f;
    static constexpr int vertexCount = 30;

    Engine::MeshFilter* meshFilter = nullptr;
    std::shared_ptr<Engine::Material> material;
    Engine::Color startColor{1, 1, 1, 1};
    Engine::Color endColor{1, 1, 1, 0};
    float baseScale = 0.1f;
    float inhibition = 0.96f;
    int maxTime = 40;
    float width = 0.2f;
    float initialDissolve = 0.2f;

    // The frame time × 60.
    static float TimeMulti();
    Engine::Mesh* Mesh() const;
    static Engine::Vector3 ToRotationVector3(float angle);

    float TimeLeft() const { return timeleft_; }
    float Dissolve() const { return dissolve_; }
    float Scale() const { return scale_; }
    float PastTime() const { return pastTime_; }
    const std::array<Vertex2D_Dissolve::Vertex_Dissolve, 62>& Vertices() const { return vertices_; }
    // Whether the noise texture has been set (once per process).
    static bool NoiseSet();
    static void ResetNoiseForTests();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    float expandScale_ = 0;
    float timeleft_ = 0;
    float dissolve_ = 0;
    float scale_ = 0;
    float random_ = 0;
    Engine::Color deltaColor_{};
    float waitForUpdateTime_ = 0;
    float pastTime_ = 0;
    std::array<Vertex2D_Dissolve::Vertex_Dissolve, 62> vertices_{};
};

class SineLine : public Engine::Behaviour {
public:
    static constexpr int DotCount = 49;
    float Amplitude = 400;
    float OmegaReciprocal = 1000;
    float TimeContribution = 1;
    float InitialPhase = 0;

    const std::array<Engine::Vector3, DotCount>& Points() const { return pos_; }
    float WidthScale() const { return widthScale_; }
    float HeightScale() const { return heightScale_; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::LineRenderer* line_ = nullptr;
    float screenWidth_ = 1920, screenHeight_ = 1080;
    float widthScale_ = 1, heightScale_ = 1;
    std::array<Engine::Vector3, DotCount> pos_{};
    float time_ = 0;
};

class RandomMoving : public Engine::Behaviour {
public:
    Engine::RectTransform* Background = nullptr;
    Engine::RectTransform* Character = nullptr;
    float CutScale = 0.3f;
    float Amplitude = 100;

    // Builds and plays the next move (then a short pause that calls it again).
    void PrepareNextMove();
    Engine::Vector2 BackgroundSource() const { return backSrcPos_; }
    Engine::Vector2 CharacterSource() const { return charaSrcPos_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Vector2 backSrcPos_{}, charaSrcPos_{};
    std::optional<Tweska::Core::VexInstantAnimator> curAnimator_;
    std::mt19937 random_{std::random_device{}()};
};

} // namespace GraphicComponents
