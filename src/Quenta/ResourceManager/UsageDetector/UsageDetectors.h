// Usage detectors: how long a loaded resource is needed (some frames, the current scene, the life
// of an object, until released by hand), merged per resource by ComposeUD.
#pragma once

#include "engine/core/Object.h"

#include <any>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Quenta {

// Every kind is monotonic: once it answers "not in use" it never answers otherwise (short of a new
// Initialize). Not locked: the resource manager guards merging and asking.
class IUsageDetector {
public:
    virtual ~IUsageDetector() = default;
    // Binds the detector; each kind says what bind must hold.
    virtual void Initialize(const std::any& bind) = 0;
    virtual bool IsUsing() = 0;
    // A detector in use while this one or the given one is.
    virtual std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) = 0;
    // The detector as a composite member: a copy for the value kinds, the same object for a
    // ManualUD.
    virtual std::shared_ptr<IUsageDetector> Share() const = 0;
};

// In use for a number of frames, counted from the frame in which it was bound.
class TransientAfterReadyUD final : public IUsageDetector {
public:
    // bind: a std::int32_t, else throws "Must specify how much frame count is valid after the
    // resource is loaded.".
    void Initialize(const std::any& bind) override;
    bool IsUsing() override;
    std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) override;
    std::shared_ptr<IUsageDetector> Share() const override { return std::make_shared<TransientAfterReadyUD>(*this); }
    // Negative once spent.
    std::int64_t GetRemainingFrames() const;

private:
    std::int64_t frameIdx_ = 0;
    std::int32_t frameCnt_ = 0;
};

// In use until the next change of the engine's active scene.
class SceneUD final : public IUsageDetector {
public:
    void Initialize(const std::any& bind) override;
    bool IsUsing() override;
    std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) override;
    std::shared_ptr<IUsageDetector> Share() const override { return std::make_shared<SceneUD>(*this); }
    std::uint32_t GetSceneVersion() const { return bindSceneVersion_; }
    // Active-scene changes counted since the first binding (wraps around).
    static std::uint32_t CurrentSceneVersion();

private:
    std::uint32_t bindSceneVersion_ = 0;
};

// In use while a linked engine object lives.
class ObjectLinkUD final : public IUsageDetector {
public:
    // bind: an Engine::Object* that is not null, else throws "Must bind a object". A destroyed
    // object is accepted (never in use).
    void Initialize(const std::any& bind) override;
    bool IsUsing() override;
    std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) override;
    std::shared_ptr<IUsageDetector> Share() const override { return std::make_shared<ObjectLinkUD>(*this); }
    Engine::Object* GetLinkObject() const { return refer_.Get(); }
    // The instance id of the linked object (0 when none was linked), for de-duplication.
    std::int64_t LinkedId() const { return linkedId_; }

private:
    Engine::Ref<Engine::Object> refer_;
    std::int64_t linkedId_ = 0;
};

// In use until Release; shared by reference between its owner and the composites holding it.
class ManualUD final : public IUsageDetector, public std::enable_shared_from_this<ManualUD> {
public:
    void Initialize(const std::any&) override { isUsing_ = true; }
    bool IsUsing() override { return isUsing_; }
    std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) override;
    std::shared_ptr<IUsageDetector> Share() const override {
        return std::const_pointer_cast<ManualUD>(shared_from_this());
    }
    void Release() { isUsing_ = false; }

private:
    bool isUsing_ = true;
};

// The merged detector of a resource handle.
class ComposeUD final : public IUsageDetector, public std::enable_shared_from_this<ComposeUD> {
public:
    void Initialize(const std::any&) override {}
    // Asks members from startIdx; a member found not in use at the front is never asked again.
    bool IsUsing() override;
    // Takes the detector in (scene versions and objects once each), reusing a spent front slot.
    std::shared_ptr<IUsageDetector> CombineDetector(const IUsageDetector& detector) override;
    std::shared_ptr<IUsageDetector> Share() const override {
        return std::const_pointer_cast<ComposeUD>(shared_from_this());
    }
    const std::vector<std::shared_ptr<IUsageDetector>>& GetDetectors() const { return detectors_; }
    int StartIndex() const { return startIdx_; }

private:
    std::vector<std::shared_ptr<IUsageDetector>> detectors_;
    int startIdx_ = 0;
    std::unordered_set<std::uint32_t> detectedScenes_;
    std::unordered_set<std::int64_t> detectedObjects_;
};

// The factory of bound detectors.
struct ResUsage {
    static TransientAfterReadyUD Temp(std::int32_t validFrameCnt);
    static SceneUD Scene();
    static ObjectLinkUD AsResUser(Engine::Object* object);
    static std::shared_ptr<ManualUD> Manual();
};

} // namespace Quenta
