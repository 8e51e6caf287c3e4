// The usage detector kinds and their merging.
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <stdexcept>

namespace Quenta {

namespace {

// Decides whether a resource is still needed, from a frame count, a scene version or a linked
// object recorded at Initialize. Combining two single detectors builds a ComposeUD, while
// combining into a ComposeUD adds to it in place and returns the same object. Scene detectors
// share one version counter, raised on each active scene change while subscribed.
// ComposeUD::IsUsing moves a cursor, so it needs the same locking as a change; the manager calls
// it under the handle's lock.
struct SceneVersion {
    std::uint32_t version = 0;
    bool initialized = false;
    Engine::SubscriptionId sceneChanged = 0;
    Engine::SubscriptionId quitting = 0;
};

SceneVersion& Scenes() {
    static SceneVersion scenes;
    return scenes;
}

// The version itself is kept, so existing scene detectors still compare against it; clearing the
// flag lets the next SceneUD subscribe again.
void UnRegisterSceneEvent() {
    SceneVersion& s = Scenes();
    Engine::SceneManager::ActiveSceneChanged().Unsubscribe(s.sceneChanged);
    Engine::Application::Quitting().Unsubscribe(s.quitting);
    s.initialized = false;
}

// Merges into a fresh ComposeUD, so the dedupe sets are filled for both members.
std::shared_ptr<IUsageDetector> Pair(const IUsageDetector& first, const IUsageDetector& second) {
    auto compose = std::make_shared<ComposeUD>();
    compose->CombineDetector(first);
    compose->CombineDetector(second);
    return compose;
}

} // namespace

void TransientAfterReadyUD::Initialize(const std::any& bind) {
    // The pointer form of any_cast returns null on a type mismatch and converts nothing: the value
    // must be exactly a std::int32_t.
    const auto* frames = std::any_cast<std::int32_t>(&bind);
    if (!frames)
        throw std::invalid_argument("Must specify how much frame count is valid after the resource is loaded.");
    frameCnt_ = *frames;
    frameIdx_ = Engine::Time::FrameCount();
}

// Initialized at frame 100 with a count of 3, it is in use in frames 100, 101 and 102 and idle
// from 103.
bool TransientAfterReadyUD::IsUsing() { return Engine::Time::FrameCount() - frameIdx_ < frameCnt_; }

std::int64_t TransientAfterReadyUD::GetRemainingFrames() const {
    // With those numbers, frame 101 gives 3 + 100 - 101 = 2; the result turns negative after
    // expiry.
    return frameCnt_ + frameIdx_ - Engine::Time::FrameCount();
}

std::shared_ptr<IUsageDetector> TransientAfterReadyUD::CombineDetector(const IUsageDetector& detector) {
    return Pair(*this, detector);
}

void SceneUD::Initialize(const std::any&) {
    SceneVersion& s = Scenes();
    // Subscribed once for all scene detectors, since a second subscription would raise the version
    // twice per change.
    if (!s.initialized) {
        s.sceneChanged = Engine::SceneManager::ActiveSceneChanged().Subscribe(
            [](Engine::Scene, Engine::Scene) { ++Scenes().version; });
        s.quitting = Engine::Application::Quitting().Subscribe(UnRegisterSceneEvent);
        s.initialized = true;
    }
    bindSceneVersion_ = s.version;
}

bool SceneUD::IsUsing() { return bindSceneVersion_ == Scenes().version; }

std::uint32_t SceneUD::CurrentSceneVersion() { return Scenes().version; }

std::shared_ptr<IUsageDetector> SceneUD::CombineDetector(const IUsageDetector& detector) {
    return Pair(*this, detector);
}

void ObjectLinkUD::Initialize(const std::any& bind) {
    // The any must hold an Engine::Object* itself; a pointer to a derived class does not match and
    // is refused.
    const auto* object = std::any_cast<Engine::Object*>(&bind);
    if (!object || *object == nullptr)
        throw std::invalid_argument("Must bind a object");
    refer_ = *object;
    linkedId_ = (*object)->InstanceId();
}

bool ObjectLinkUD::IsUsing() {
    if (!refer_.IsSet())
        return false;
    if (!refer_.IsAlive()) {
        // Once the object is found dead the link is dropped, and later calls stop at the IsSet
        // check.
        refer_.Reset();
        return false;
    }
    return true;
}

std::shared_ptr<IUsageDetector> ObjectLinkUD::CombineDetector(const IUsageDetector& detector) {
    return Pair(*this, detector);
}

std::shared_ptr<IUsageDetector> ManualUD::CombineDetector(const IUsageDetector& detector) {
    return Pair(*this, detector);
}

// startIdx_ moves past members that are no longer in use, and they are not asked again. If the
// first two of three are done and the third is in use, it stops at 2 and the next call starts
// there.
bool ComposeUD::IsUsing() {
    for (auto index = static_cast<std::size_t>(startIdx_); index < detectors_.size(); ++index, ++startIdx_)
        if (detectors_[index]->IsUsing())
            return true;
    return false;
}

std::shared_ptr<IUsageDetector> ComposeUD::CombineDetector(const IUsageDetector& detector) {
    if (const auto* scene = dynamic_cast<const SceneUD*>(&detector)) {
        // A second detector for the same scene version or object adds nothing. Other kinds are not
        // deduplicated.
        if (!detectedScenes_.insert(scene->GetSceneVersion()).second)
            return shared_from_this();
    } else if (const auto* link = dynamic_cast<const ObjectLinkUD*>(&detector)) {
        if (!detectedObjects_.insert(link->LinkedId()).second)
            return shared_from_this();
    }
    std::shared_ptr<IUsageDetector> member = detector.Share();
    // Reuses the slot of a finished member just before the cursor: with startIdx_ at 2 the new one
    // goes into slot 1 and the cursor steps back to 1, so it is asked next.
    if (startIdx_ > 0)
        detectors_[static_cast<std::size_t>(--startIdx_)] = std::move(member);
    else
        detectors_.push_back(std::move(member));
    // Needs the ComposeUD to be owned by a shared_ptr, as Pair and RegisterResource ensure with
    // make_shared.
    return shared_from_this();
}

TransientAfterReadyUD ResUsage::Temp(std::int32_t validFrameCnt) {
    TransientAfterReadyUD detector;
    detector.Initialize(validFrameCnt);
    return detector;
}

SceneUD ResUsage::Scene() {
    SceneUD detector;
    detector.Initialize({});
    return detector;
}

ObjectLinkUD ResUsage::AsResUser(Engine::Object* object) {
    ObjectLinkUD detector;
    // The parameter's static type puts an Engine::Object* into the any, as Initialize requires; a
    // null object throws there.
    detector.Initialize(object);
    return detector;
}

std::shared_ptr<ManualUD> ResUsage::Manual() { return std::make_shared<ManualUD>(); }

} // namespace Quenta
