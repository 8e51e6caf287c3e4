// The ripple ring, the sine line and the random drift.
#include "src/GraphicComponents/Ripple.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"
#include "src/Tweska/DSL/DSL.h"

#include <cmath>

namespace GraphicComponents {

namespace {
// Animates an expanding ring mesh, a travelling sine line and two drifting rectangles. The ring
// restarts in OnEnable and rebuilds its vertices at intervals until its time runs out, while the
// line recomputes its heights every frame. The drift is a chain of tweens whose last step starts
// the next move. One process-wide flag, shared by all ripples, limits the loading of the noise
// texture to the first one that starts.
bool& NoiseFlag() {
    static bool set = false;
    return set;
}
} // namespace

bool Ripple::NoiseSet() { return NoiseFlag(); }
void Ripple::ResetNoiseForTests() { NoiseFlag() = false; }

float Ripple::TimeMulti() { return Engine::Time::DeltaTime() * 60.0f; }

Engine::Mesh* Ripple::Mesh() const { return meshFilter ? meshFilter->GetMesh().get() : nullptr; }

Engine::Vector3 Ripple::ToRotationVector3(float angle) {
    return {static_cast<float>(std::cos(static_cast<double>(angle))), static_cast<float>(std::sin(static_cast<double>(angle))),
            0};
}

void Ripple::Start() {
    // Ripples that start later skip the load and rely on sharing the material that received the
    // texture.
    if (!NoiseFlag()) {
        NoiseFlag() = true;
        auto noise = Quenta::ResManager::Instance().Load<Engine::Texture2D>(
            NoiseUri, Quenta::ResUsage::AsResUser(material.get()), Quenta::ResManager::DEFAULT_RES_TIME_OUT);
        if (material)
            material->SetTexture("_Noise", noise);
    }
    // Update adds a fraction k of this difference to startColor, so k 0 gives startColor and k 1
    // gives endColor.
    deltaColor_ = {endColor.r - startColor.r, endColor.g - startColor.g, endColor.b - startColor.b,
                   endColor.a - startColor.a};
}

void Ripple::OnEnable() {
    // The vertices add up to 0.33 to this offset, so the texture coordinate stays within 0.99 at
    // the top.
    std::uniform_real_distribution<float> range(0.0f, 0.66f);
    // One generator per thread, seeded once and shared by the ripples, so that they get different
    // offsets.
    static thread_local std::mt19937 random{std::random_device{}()};
    random_ = range(random);
    scale_ = 0;
    expandScale_ = baseScale;
    timeleft_ = static_cast<float>(maxTime);
    dissolve_ = initialDissolve;
}

void Ripple::Update() {
    if (timeleft_ <= 0)
        return;
    const float frame = Engine::Time::DeltaTime();
    waitForUpdateTime_ -= frame;
    // Ring time runs in sixtieths of a second, the unit of maxTime: 0.05 s adds 3. It gathers over
    // skipped frames and is spent in one step at the next rebuild.
    pastTime_ += frame * 60.0f;
    if (waitForUpdateTime_ > 0)
        return;
    // Adding the interval instead of assigning it carries the overshoot on, so late frames do not
    // slow the average rate.
    waitForUpdateTime_ += UpdateInterval;
    const float max = static_cast<float>(maxTime);
    // Rises linearly to 1 over maxTime: from an initial 0.2 it stands at 0.6 halfway.
    dissolve_ += pastTime_ * (1.0f - initialDissolve) / max;
    timeleft_ -= pastTime_;
    // Tested again after the subtraction, so that t below stays under 1.
    if (timeleft_ <= 0)
        return;
    const float p = pastTime_;
    pastTime_ = 0;
    scale_ += p * expandScale_;
    expandScale_ *= 1.0f + p * (inhibition - 1.0f);
    const float t = (max - timeleft_) / max;
    // A quarter circle that changes the colour fast at first and slowly later: t 0.5 already gives
    // k 0.87.
    const float k = std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    const Engine::Color color{startColor.r + deltaColor_.r * k, startColor.g + deltaColor_.g * k,
                              startColor.b + deltaColor_.b * k, startColor.a + deltaColor_.a * k};
    // The band thins in step with the time left, from the full width towards 0.
    const float outer = scale_ + width * timeleft_ / max;
    // Runs one step past vertexCount so that the last pair lies on the first with u 1 instead of
    // 0, closing the ring without a texture seam. Even indices are the inner edge and odd ones the
    // outer; vertices_ must hold 2 * (vertexCount + 1) entries.
    for (int i = 0; i <= vertexCount; ++i) {
        const float angle = static_cast<float>(i) * 6.2832f / static_cast<float>(vertexCount);
        const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
        const float u = static_cast<float>(i) / static_cast<float>(vertexCount);
        vertices_[static_cast<std::size_t>(2 * i)] = {
            {static_cast<float>(scale_ * c), static_cast<float>(scale_ * s), 0},
            color,
            {u, random_ + 0.33f - 0.005f * timeleft_, dissolve_}};
        vertices_[static_cast<std::size_t>(2 * i + 1)] = {
            {static_cast<float>(outer * c), static_cast<float>(outer * s), 0}, color, {u, random_ - 0.005f * timeleft_, dissolve_}};
    }
    if (Engine::Mesh* mesh = Mesh())
        Vertex2D_Dissolve::SetVertices(*mesh, vertices_);
}

void SineLine::Awake() {
    line_ = GetComponent<Engine::LineRenderer>();
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        // Opposite corners of the viewport give the visible width and height in world units;
        // without a main camera the fields keep their values.
        const Engine::Vector3 p1 = camera->ViewportToWorldPoint({1, 1, 1});
        const Engine::Vector3 p0 = camera->ViewportToWorldPoint({0, 0, 0});
        screenWidth_ = std::fabs(p1.x - p0.x);
        screenHeight_ = std::fabs(p1.y - p0.y);
    }
    widthScale_ = screenWidth_ / 1920.0f;
    heightScale_ = screenHeight_ / 1080.0f;
    // The count is set before any position is read or written by index.
    if (line_ && line_->PositionCount() != DotCount)
        line_->SetPositionCount(DotCount);
    for (int i = 0; i < DotCount; ++i) {
        Engine::Vector3 p = line_ ? line_->GetPosition(i) : Engine::Vector3{};
        // Points stand 40 units apart in a 1920-wide layout: index 0 at -960 and index 24 at 0,
        // then scaled to world units.
        p.x = (40.0f * static_cast<float>(i) - 960.0f) * widthScale_;
        p.z = 0;
        pos_[static_cast<std::size_t>(i)] = p;
    }
    if (line_)
        line_->SetPositions(pos_);
}

void SineLine::Update() {
    time_ += Engine::Time::DeltaTime();
    for (int i = 0; i < DotCount; ++i)
        pos_[static_cast<std::size_t>(i)].y =
            heightScale_ * Amplitude *
            std::sin(InitialPhase + 40.0f * static_cast<float>(i) / OmegaReciprocal + time_ * TimeContribution);
    if (line_)
        line_->SetPositions(pos_);
}

void RandomMoving::Awake() {
    // Both rectangles must be set before wake, as they are read without a check.
    backSrcPos_ = Background->AnchoredPosition();
    charaSrcPos_ = Character->AnchoredPosition();
    PrepareNextMove();
}

void RandomMoving::PrepareNextMove() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> duration(1.5f, 2.5f);
    std::uniform_real_distribution<float> pause(0.0f, 0.5f);
    const float rx = unit(random_), ry = unit(random_), d = duration(random_);
    namespace DSL = Tweska::DSL;
    using Tweska::Members::RectTransform;
    // Targets are measured from the positions at wake, not the current ones, so repeated moves
    // cannot wander off. The background goes the same way but less far: Amplitude 10, rx 0.5 and
    // CutScale 0.2 give 4 against the character's 5.
    const Engine::Vector2 back{backSrcPos_.x + Amplitude * rx * (1 - CutScale), backSrcPos_.y + Amplitude * ry * (1 - CutScale)};
    const Engine::Vector2 chara{charaSrcPos_.x + Amplitude * rx, charaSrcPos_.y + Amplitude * ry};
    // The callback holds a reference it can test instead of a bare this, so it does nothing once
    // the object is gone.
    Engine::Ref<RandomMoving> self = this;
    curAnimator_ = (d / DSL::VQuadIO(Background, RectTransform::AnchoredPosition, DSL::ToThis(back)))
                       .And(d / DSL::VQuadIO(Character, RectTransform::AnchoredPosition, DSL::ToThis(chara)))
                       .Then(Tweska::Core::AsTweskaKeyEvent(
                           [self] {
                               if (RandomMoving* moving = self.Get())
                                   moving->PrepareNextMove();
                           },
                           pause(random_)));
    curAnimator_->Play({}, true);
}

void RandomMoving::OnDestroy() {
    if (curAnimator_)
        curAnimator_->Stop();
}

} // namespace GraphicComponents
