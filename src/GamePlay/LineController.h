// GamePlay::LineController: one judgement line, its animated transform and opacity, and its notes.
#pragma once

#include "src/ChartAnimation/ChartAnimatable.h"
#include "src/GamePlay/JudgeStatus.h"

#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
class SpriteRenderer;
class BoxCollider2D;
class Collider2D;
} // namespace Engine

namespace GamePlay {

class HitObject;

// One line of the chart. Notes travel along it in its frame; the chart's line animations move,
// turn, scale and fade it. Scene parts are optional: a headless field computes the same values.
class LineController : public ChartAnimation::ChartAnimatable {
public:
    static constexpr float DefaultVisibleArea = 70.0f;

    LineController();
    ~LineController() override;

    // Every line of the current play in chart order (filled by the loader).
    static std::vector<LineController*>& Lines();
    // Hit areas of the lines for touch judgement.
    static std::unordered_map<const Engine::Collider2D*, LineController*>& Colliders();

    float VisibleArea = DefaultVisibleArea;
    // Read by the line's notes; the loader sets 9.
    float FlowSpeed = 9.0f;
    // Rotation when no Rotation animation is defined; the loader sets 90.
    float StartupRotation = 90.0f;
    std::vector<HitObject*> HitObjects;

    // Scene parts (all optional): the line object's transform (receives the animated values),
    // the body part, their renderers and the hit area (touch only).
    Engine::Transform* Line = nullptr;
    Engine::Transform* LineBody = nullptr;
    Engine::SpriteRenderer* lineRender = nullptr;
    Engine::SpriteRenderer* bodyRender = nullptr;
    Engine::GameObject* lineObj = nullptr;
    Engine::BoxCollider2D* hitCol = nullptr;

    float oScale = 1;
    float oX = 0;
    float oY = 0;
    float orFlow = 9;
    std::int32_t ActiveNoteCount = 0;
    std::int32_t NoteInHitWindow = 0;
    bool visibleCache = false;
    bool DistanceCalculatorSetup = false;
    // The body's opacity as last written.
    float bodyAlpha = 1;

    // After creation: the touch hit area (touch device only), WorldCamera factors, flow speed.
    void Initialize(JudgeInputDeviceType device);
    // Initial scale, position and flow speed from the line object's transform.
    void SetInitialValues();

    static void SetupDistanceCalculator();
    static void PreUpdateLineStatus();
    static void UpdateLineStatus();
    static bool IsGraphActive(LineController& line);
    static void UpdateGraphics(LineController& line);
};

} // namespace GamePlay
