// Title::LaunchScreenBackground: the title's layered picture chosen by the hour (background,
// foreground, character, reflection, blur mask), whose three front layers drift with the
// parallax values or, after 1.5 s without a change, follow their own animation; the title's words
// over it, and its music from a chosen position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Image;
class RawImage;
class RectTransform;
class Animator;
class Sprite;
class Texture2D;
} // namespace Engine

namespace Audio {
class BGMPlayer;
}

namespace Corvik::Images {
class Veximg;
}

namespace GraphicComponents {
class RainController;
}

namespace Title {

// Moves a value a tenth of the remaining way every 1/60 s, linearly within each step.
class Vector2Interpolator {
public:
    static constexpr float Interval = 1.0f / 60.0f;
    Engine::Vector2 UpdateAndGetVector2(Engine::Vector2 target, float deltaTime);
    void SetCurrentVector2(Engine::Vector2 value) { cur_ = value; }
    Engine::Vector2 Current() const { return cur_; }

private:
    Engine::Vector2 begin_{}, delta_{}, tar_{}, cur_{};
    float time_ = 0;
};

// The process-wide tilt reading: damped Euler angles of the device's attitude relative to the
// attitude at calibration. Desktop systems have no attitude sensor, so it stays disabled and X and
// Y stay 0.
struct ParallaxDaemon {
    static constexpr float Damping = 0.05f;
    float X = 0, Y = 0;
    bool disabled = true;
    static ParallaxDaemon& Instance();
    // The device's attitude now, or none without a gyroscope; replaceable for tests.
    static std::function<std::optional<Engine::Quaternion>()>& Attitude();
    // Takes the current attitude as the reference, or disables the daemon without one.
    void Calibrate();
    // Moves X and Y 5% of the way to the reference-relative angles (y / 180, x / −180, each
    // angle in [0, 360)); nothing when disabled.
    void Track();
    void SetX(float value) { X = Damp(X, value, Damping); }
    void SetY(float value) { Y = Damp(Y, value, Damping); }
    static float Damp(float current, float target, float damping) {
        return current + (target - current) * damping;
    }

private:
    Engine::Quaternion initialRotation_ = Engine::Quaternion::Identity();
};

// Keeps the parallax daemon up to date: calibrates it before its first frame, tracks each frame.
class ParallaxDaemonComponent : public Engine::Behaviour {
protected:
    void Start() override { ParallaxDaemon::Instance().Calibrate(); }
    void Update() override { ParallaxDaemon::Instance().Track(); }
};

class LaunchScreenBackground : public Engine::Behaviour {
public:
    static inline LaunchScreenBackground* Instance = nullptr;
    // The folder of each picture index under "Title/".
    static constexpr std::array<const char*, 4> Pictures = {"Morning", "Day", "Evening", "Night"};

    // Picture index of an hour: 5–8 → 0, 9–15 → 1, 16–18 → 2, else 3.
    static int PictureIndexOfHour(int hour);
    // TestHour when it is not −1, else the local clock's hour.
    int getPictureIdx() const;
    void SetRainIntensity();
    float RainIntensityNow() const { return rain_; }

    int TestHour = -1;
    std::array<float, 4> RainIntensity = {0.3f, 0.1f, 0.5f, 0.8f};
    Engine::Image *Bg = nullptr, *Fg = nullptr, *Chara = nullptr, *Ref = nullptr, *Blur = nullptr;
    // The shown layers blended into one picture, drawn instead of them while they stand together
    // (same place, size and scale, which is always so without a tilt sensor or layer animations):
    // one full-screen draw a frame instead of five. A sibling of the layers, behind them; none
    // keeps the layers drawn one by one.
    Engine::RawImage* Merged = nullptr;
    // Rects each holding a label, placed at the base position / −1.1, and the localisation key of
    // each one's text.
    std::vector<Engine::RectTransform*> Words;
    std::vector<std::string> WordContent;
    // The title music (a content sound path; empty for none), the position it starts at in
    // seconds, and the player that loops it (a component that wakes after this one).
    std::string BGM;
    float BGMStartTime = 0;
    Audio::BGMPlayer* BGMPlayer = nullptr;
    // The rain over the picture, set to the hour's intensity.
    GraphicComponents::RainController* Rain = nullptr;

    bool AutoMove() const { return autoMove_; }
    // Whether the merged picture is drawn instead of the layers now.
    bool DrawsMerged() const { return drawsMerged_; }

    // The straight-alpha RGBA32 pixels of layers drawn over one another in order with alpha
    // blending, each tinted by its colour, as one picture of the same size (every layer's pixels
    // have that size).
    struct Layer {
        std::span<const std::uint8_t> Pixels;
        Engine::Color Tint;
    };
    static std::vector<std::uint8_t> BlendLayers(const std::vector<Layer>& layers, std::size_t pixelCount);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct BackgroundMover {
        Vector2Interpolator PositionInterpolator, ScaleInterpolator;
        Engine::Vector2 PositionRange{}, ScaleRange{}, BasePosition{};
        Engine::RectTransform* BindTransform = nullptr;
        Engine::Animator* AutoMoveAnimator = nullptr;
        void Step(float x, float y, bool autoMove, float deltaTime);
    };
    void ShowLayer(Engine::Image* image, const std::string& path,
                   std::shared_ptr<Corvik::Images::Veximg>& slot);
    void DisposeImages();
    // The shown layers in drawing order.
    std::vector<Engine::Image*> ShownLayers() const;
    // Blends the shown layers into the merged picture; false (nothing merged) when they cannot be
    // blended on the CPU (a material of their own, another drawing type, pictures of other sizes).
    bool MergeLayers();
    // Whether the shown layers still stand together with the pictures and colours they were
    // merged with.
    bool LayersTogether() const;
    void DrawMerged(bool merged);
    void UpdateMerged();

    std::shared_ptr<Corvik::Images::Veximg> bgVeximg_, fgVeximg_, charaVeximg_, refVeximg_, blurVeximg_;
    std::array<BackgroundMover, 3> movers_{};
    int moverCount_ = 0;
    float lstX_ = 0, lstY_ = 0, idleTime_ = 0, rain_ = 0;
    bool autoMove_ = true;
    // What the merged picture was made of: each layer with its sprite and colour then.
    struct MergedLayer {
        Engine::Image* Image;
        std::shared_ptr<Engine::Sprite> Sprite;
        Engine::Color Tint;
    };
    std::vector<MergedLayer> mergedLayers_;
    bool drawsMerged_ = false;
};

} // namespace Title
