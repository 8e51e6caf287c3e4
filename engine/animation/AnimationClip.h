// Engine::IAnimationTimeline (what an animator state plays) and Engine::AnimationClip, keyframe
// tracks that drive members of objects through setters.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Anything an animator state can play: it has a length and shows itself at any time within it.
// Keyframe clips implement it here; a layer above the engine can implement it over its own tween
// sequences (sampling the sequence at a time), so states play those without the engine knowing
// them. Sample is called with times in 0..Length(), in any order (seeks jump backwards).
class IAnimationTimeline {
public:
    virtual ~IAnimationTimeline() = default;
    // Seconds from the start to the end; 0 for a timeline that only sets a pose.
    virtual float Length() const = 0;
    // Applies what the timeline shows at time seconds.
    virtual void Sample(float time) = 0;
};

// How a track moves between two keys.
enum class KeyInterpolation : std::uint8_t {
    Linear,   // straight from one key's value to the next
    Constant, // holds a key's value until the next key
};

// One key of a track: the value at a time (seconds).
template <typename T> struct Keyframe {
    float Time = 0;
    T Value{};
};

// Keyframe tracks, each driving one value through a setter. Before a track's first key it holds
// the first value, after its last key the last value. Values interpolate with the engine's Lerp of
// their type (float, Vector2, Vector3, Vector4, Color); an optional ease reshapes the 0..1 progress
// between two keys (kept within 0..1). Tracks over an engine object hold it weakly: once the object
// is destroyed the track does nothing.
class AnimationClip final : public IAnimationTimeline {
public:
    // A clip as long as its last key, or of length seconds when length is 0 or more.
    explicit AnimationClip(float length = -1) : length_(length) {}

    using Ease = std::function<float(float)>;

    // A track calling setter with the value at each sampled time. Keys in any order.
    template <typename T>
    AnimationClip& AddTrack(std::function<void(T)> setter, std::vector<Keyframe<T>> keys,
                            KeyInterpolation interpolation = KeyInterpolation::Linear, Ease ease = {}) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.Time < b.Time; });
        if (!keys.empty())
            lastKey_ = std::max(lastKey_, keys.back().Time);
        tracks_.push_back(
            std::make_unique<Track<T>>(std::move(setter), std::move(keys), interpolation, std::move(ease)));
        return *this;
    }
    // A track over a member setter of an engine object (a component's SetAlpha, SetPosition ...),
    // held weakly.
    template <typename Target, typename T>
    requires std::is_base_of_v<Object, Target> AnimationClip&
    AddTrack(Target* target, void (Target::*setter)(T), std::vector<Keyframe<std::decay_t<T>>> keys,
             KeyInterpolation interpolation = KeyInterpolation::Linear, Ease ease = {}) {
        Ref<Target> ref(target);
        return AddTrack<std::decay_t<T>>(
            [ref, setter](std::decay_t<T> value) {
                if (Target* t = ref.Get())
                    (t->*setter)(value);
            },
            std::move(keys), interpolation, std::move(ease));
    }

    float Length() const override { return length_ >= 0 ? length_ : lastKey_; }
    void Sample(float time) override {
        for (auto& track : tracks_)
            track->Sample(time);
    }

private:
    struct TrackBase {
        virtual ~TrackBase() = default;
        virtual void Sample(float time) = 0;
    };
    template <typename T> struct Track final : TrackBase {
        Track(std::function<void(T)> s, std::vector<Keyframe<T>> k, KeyInterpolation i, Ease e)
            : setter(std::move(s)), keys(std::move(k)), interpolation(i), ease(std::move(e)) {}
        void Sample(float time) override {
            if (keys.empty())
                return;
            auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                         [](float t, const Keyframe<T>& k) { return t < k.Time; });
            if (next == keys.begin())
                return setter(keys.front().Value);
            if (next == keys.end())
                return setter(keys.back().Value);
            const Keyframe<T>& a = *(next - 1);
            const Keyframe<T>& b = *next;
            if (interpolation == KeyInterpolation::Constant)
                return setter(a.Value);
            float progress = (time - a.Time) / (b.Time - a.Time);
            if (ease)
                progress = ease(progress);
            setter(LerpValue(a.Value, b.Value, progress));
        }
        static float LerpValue(float a, float b, float t) { return Mathf::Lerp(a, b, t); }
        template <typename V> static V LerpValue(const V& a, const V& b, float t) { return V::Lerp(a, b, t); }

        std::function<void(T)> setter;
        std::vector<Keyframe<T>> keys;
        KeyInterpolation interpolation;
        Ease ease;
    };

    std::vector<std::unique_ptr<TrackBase>> tracks_;
    float length_;
    float lastKey_ = 0;
};

} // namespace Engine
