// Judgement lines: hit area, animated transform and opacity, and the notes' distance set-up.
#include "src/GamePlay/LineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/HitObject.h"
#include "src/GamePlay/PlayFieldState.h"

#include <cmath>

namespace GamePlay {

namespace {

using Charts::GameSettings;
using Key = Corvik::Beatmaps::AnimationKey;

// Keeps the judgement lines and the lookup from touch hit area to line, and updates the lines each
// frame. Initialize and SetInitialValues capture starting values, and SetupDistanceCalculator
// prepares the notes' distances. UpdateLineStatus then takes opacity from IsGraphActive and passes
// the line to UpdateGraphics, which rebuilds position, scale and flow speed from the captured
// values before applying them. The lists live in one registry, built on first use.
struct LineRegistry {
    std::vector<LineController*> lines;
    std::unordered_map<const Engine::Collider2D*, LineController*> colliders;
};

LineRegistry& Registry() {
    static LineRegistry registry;
    return registry;
}

} // namespace

LineController::LineController() { calType = ChartAnimation::PositionCalculationType::WorldCamera; }

LineController::~LineController() {
    // Drops the map entry so that a touch lookup can't reach a destroyed line.
    if (hitCol != nullptr) {
        Registry().colliders.erase(hitCol);
    }
}

std::vector<LineController*>& LineController::Lines() { return Registry().lines; }

std::unordered_map<const Engine::Collider2D*, LineController*>& LineController::Colliders() {
    return Registry().colliders;
}

void LineController::Initialize(JudgeInputDeviceType device) {
    if (device == JudgeInputDeviceType::Touch && hitCol != nullptr) {
        // A larger chart Scale shrinks the box: at Scale 1 the divisor is 0.6, at Scale 3 it is
        // 1.2, which halves both offset and size.
        const float a = (Charts::BeatmapLoader::Scale + 1.0f) * 0.3f;
        hitCol->SetEnabled(true);
        hitCol->SetOffset({GameSettings::VerticalFactor * 772.32373f / a, 0.0f});
        hitCol->SetSize({GameSettings::VerticalFactor * 2202.2764f / a, GameSettings::HorizontalFactor * 485.99991f / a});
        Registry().colliders[hitCol] = this;
    } else {
        // With the pointer cleared, later code can test hitCol alone instead of the device type.
        hitCol = nullptr;
    }
    calType = ChartAnimation::PositionCalculationType::WorldCamera;
    flowspeed = FlowSpeed;
    if (lineRender != nullptr) {
        lstColor = lineRender->GetColor();
    }
}

void LineController::SetInitialValues() {
    if (Line != nullptr) {
        oScale = Line->LocalScale().x;
        oX = Line->LocalPosition().x;
        oY = Line->LocalPosition().y;
    }
    w = 1;
    rotation = StartupRotation;
    // Has to happen before the first UpdateGraphics, which overwrites FlowSpeed; orFlow keeps the
    // unanimated value.
    orFlow = FlowSpeed;
}

void LineController::SetupDistanceCalculator() {
    for (LineController* line : Lines()) {
        const auto timings = DistanceCalculator::GetSpeedTimings(line->BindCalculator.get());
        for (HitObject* note : line->HitObjects) {
            // Delay is taken off the note's time: a note at 12.5 s with a Delay of 0.5 s is set up
            // at 12.0 s.
            note->FromY.Initialize(timings, note->From - Charts::BeatmapLoader::Delay);
            if (note->Type == HitType::Hold) {
                note->ToY.Initialize(timings, note->To - Charts::BeatmapLoader::Delay);
            }
        }
        line->DistanceCalculatorSetup = true;
    }
}

void LineController::PreUpdateLineStatus() {
    for (LineController* line : Lines()) {
        line->ActiveNoteCount = 0;
    }
}

void LineController::UpdateLineStatus() {
    for (LineController* line : Lines()) {
        // The count gathered since the previous call decides here, so it must be read before the
        // reset below. One note in the window is enough to keep the area enabled.
        if (line->hitCol != nullptr && line->hitCol->Enabled() != (line->NoteInHitWindow > 0)) {
            line->hitCol->SetEnabled(line->NoteInHitWindow > 0);
        }
        line->NoteInHitWindow = 0;
        const bool visible = IsGraphActive(*line);
        if (visible != line->visibleCache) {
            line->visibleCache = visible;
            if (!visible) {
                UpdateGraphics(*line);
            }
            if (line->lineObj != nullptr) {
                line->lineObj->SetActive(visible);
            }
        }
        if (visible) {
            UpdateGraphics(*line);
        }
    }
}

bool LineController::IsGraphActive(LineController& line) {
    float t = 1;
    float h = 1;
    float b = 1;
    if (line.BindCalculator) {
        t = line.BindCalculator->Value(Key::Transparency, 1.0f);
        h = line.BindCalculator->Value(Key::LineHeadTransparency, 1.0f);
        b = line.BindCalculator->Value(Key::LineBodyTransparency, 1.0f);
    }
    // Transparency fades both parts, the other two keys one part each: 0.5 with a head value of
    // 0.5 and a body value of 1 gives alpha 0.25 and w 0.5.
    line.alpha = t * h;
    line.w = t * b;
    if (PlayFieldState::FailAnimationDone) {
        line.alpha = 0;
        line.w = 0;
    }
    return true;
}

void LineController::UpdateGraphics(LineController& line) {
    // Restarting from the captured values each frame keeps relative offsets from piling up.
    line.x = line.oX;
    line.y = line.oY;
    line.rotation = line.StartupRotation;
    line.scale = 1;
    line.flowspeed = line.orFlow;
    line.VisibleArea = DefaultVisibleArea / GameSettings::NoteScale;
    if (line.BindCalculator) {
        const auto& c = *line.BindCalculator;
        // The absolute key replaces the captured position and the relative key adds to the result:
        // with oX 2, PositionX 5 and RelativeX 1, x is 6; without PositionX it is 3.
        if (c.IsEventDefined(Key::PositionX)) {
            line.x = c.Value(Key::PositionX, 0.0f);
        }
        if (c.IsEventDefined(Key::RelativeX)) {
            line.x += c.Value(Key::RelativeX, 0.0f);
        }
        if (c.IsEventDefined(Key::PositionY)) {
            line.y = c.Value(Key::PositionY, 0.0f);
        }
        if (c.IsEventDefined(Key::RelativeY)) {
            line.y += c.Value(Key::RelativeY, 0.0f);
        }
        line.scale = c.Value(Key::Size, line.scale);
        line.rotation = c.Value(Key::Rotation, line.rotation);
        line.flowspeed = c.Value(Key::FlowSpeed, line.flowspeed);
        if (c.IsEventDefined(Key::VisibleArea)) {
            // scale doesn't contain oScale until further down, so both are divided out here: 60 at
            // scale 2 and oScale 1.5 gives 20.
            line.VisibleArea = c.Value(Key::VisibleArea, 0.0f) / line.scale / line.oScale;
        }
    }
    line.FlowSpeed = line.flowspeed;
    line.scale = line.scale * line.oScale;
    line.ApplyGraphics(line.Line, line.lineRender, ChartAnimation::AnimationCullPolicy::Lines);
    // bodyAlpha holds the last written opacity, so slow fades add up until they pass the tolerance
    // and are written.
    if (std::fabs(line.bodyAlpha - line.w) > 0.0001f) {
        line.bodyAlpha = line.w;
        if (line.bodyRender != nullptr) {
            line.bodyRender->SetColor({1, 1, 1, line.w});
        }
    }
}

} // namespace GamePlay
