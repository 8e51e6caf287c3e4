// Engine::Animator: the state machine scenes drive by state name: layers of states playing
// timelines, float/int/bool/trigger parameters, transitions, and events at times of a state.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

enum class AnimatorControllerParameterType : std::uint8_t { Float, Int, Bool, Trigger };

// Which frame time an animator advances on.
enum class AnimatorUpdateMode : std::uint8_t {
    Normal,       // scaled time (Time::DeltaTime)
    UnscaledTime, // real time (Time::UnscaledDeltaTime), unaffected by the time scale
};

// How a transition condition tests its parameter.
enum class AnimatorConditionMode : std::uint8_t {
    If,       // bool or trigger set
    IfNot,    // bool clear
    Greater,  // float or int above the threshold
    Less,     // float or int below the threshold
    Equals,   // int equal to the threshold
    NotEqual, // int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0;
};

// A switch from one state to another, taken when every condition holds and, with an exit time,
// once the state's normalised time reaches it (each loop of a looping state). The switch is
// immediate (states apply absolute values, so there is no cross-fade); the destination starts at
// normalised time Offset and receives the rest of the frame's time. Triggers that a taken
// transition tests are consumed.
struct AnimatorTransition {
    std::string Destination;
    std::vector<AnimatorCondition> Conditions;
    std::optional<float> ExitTime;
    float Offset = 0;
};

// A named state of a layer: a timeline, its playback speed, optionally multiplied by a float
// parameter (setting that parameter to 0 holds the state), looping or holding its end, its events
// and its outgoing transitions.
class AnimatorState {
public:
    AnimatorState(std::string name, std::shared_ptr<IAnimationTimeline> motion);

    const std::string& Name() const { return name_; }
    int NameHash() const { return nameHash_; }
    const std::shared_ptr<IAnimationTimeline>& Motion() const { return motion_; }
    // The timeline's length in seconds (0 without one).
    float Length() const;

    float Speed() const { return speed_; }
    AnimatorState& SetSpeed(float speed);
    // The float parameter multiplied into the speed, or empty.
    const std::string& SpeedParameter() const { return speedParameter_; }
    AnimatorState& SetSpeedParameter(std::string parameter);
    bool Loop() const { return loop_; }
    AnimatorState& SetLoop(bool loop);

    // Calls handler when playback crosses time seconds of the timeline: once per crossing, in time
    // order, also when a frame jumps over several. Events of one time fire in the order added.
    // A handler must not add events to its own state.
    AnimatorState& AddEvent(float time, std::function<void()> handler);
    // An event calling a method of an engine object, held weakly: once the object is destroyed the
    // event does nothing.
    template <typename Target>
    requires std::is_base_of_v<Object, Target> AnimatorState& AddEvent(float time, Target* target,
                                                                       void (Target::*method)()) {
        return AddEvent(time, [ref = Ref<Target>(target), method] {
            if (Target* t = ref.Get())
                (t->*method)();
        });
    }
    AnimatorState& AddTransition(AnimatorTransition transition);
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

private:
    friend class Animator;
    struct TimedEvent {
        float time;
        std::function<void()> handler;
    };
    std::string name_;
    int nameHash_;
    std::shared_ptr<IAnimationTimeline> motion_;
    float speed_ = 1;
    std::string speedParameter_;
    bool loop_ = false;
    std::vector<TimedEvent> events_; // sorted by time, stable
    std::vector<AnimatorTransition> transitions_;
};

// What a layer plays now.
struct AnimatorStateInfo {
    int NameHash = 0;
    std::string_view Name;
    // Progress through the state: 0 at its start, 1 at its end; counts on past 1 in a looping state.
    float NormalizedTime = 0;
    float Length = 0;
    bool Loop = false;
    bool IsName(std::string_view name) const { return Name == name; }
};

// Plays named states on layers and fires their events. Every enabled animator is advanced once a
// frame after all behaviours' Update (before LateUpdate), on scaled or unscaled time; Advance steps
// one by hand. Play jumps to a state at a normalised time: the timeline shows that time at once,
// events at exactly that time fire with the next advance, events before it never fire. An event
// handler may play another state; the rest of the old state's events are then not fired. Unknown
// state and parameter names are logged as warnings and change nothing. Main thread only.
class Animator : public Behaviour {
public:
    ~Animator() override;

    // The id of a state or parameter name (stable across runs).
    static int StringToHash(std::string_view name);

    // --- Building ---
    // Layers beyond 0 are made as needed. The first state added to a layer is its default state,
    // which starts from its beginning at the first advance that finds the layer playing nothing.
    AnimatorState& AddState(std::string name, std::shared_ptr<IAnimationTimeline> motion, int layer = 0);
    AnimatorState* FindState(std::string_view name, int layer = 0);
    void SetDefaultState(std::string_view name, int layer = 0);
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    void AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue = 0);
    bool HasParameter(std::string_view name) const;

    // --- Playing ---
    // Plays state on layer (-1: the first layer holding it) from normalizedTime. Without a time the
    // state starts at 0, unless it is already playing on that layer, where it goes on undisturbed.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    void Play(int stateNameHash, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    // Advances every layer by deltaTime seconds (times the animator's speed).
    void Advance(float deltaTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInState(std::string_view name, int layer = 0) const;

    // Multiplies every layer's speed (1 by default; 0 or below holds everything).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // --- Parameters (by name or by StringToHash id) ---
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Parameter {
        std::string name;
        int id;
        AnimatorControllerParameterType type;
        float value;
    };
    struct Layer {
        std::vector<std::unique_ptr<AnimatorState>> states;
        AnimatorState* defaultState = nullptr;
        AnimatorState* current = nullptr;
        double time = 0; // normalised, counting on past 1 in a looping state
        // Events at exactly `time` still fire (set by Play and transitions).
        bool inclusive = true;
        // Bumped by every state change, so an event that changes state stops the old state's run.
        std::uint64_t generation = 0;
    };
    const Parameter* Find(int id, AnimatorControllerParameterType type, const char* what) const;
    Parameter* Find(int id, AnimatorControllerParameterType type, const char* what);
    AnimatorState* FindState(int hash, int layer);
    void Enter(Layer& layer, AnimatorState& state, double normalizedTime);
    void AdvanceLayer(Layer& layer, double seconds);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void SampleCurrent(Layer& layer);
    float StateSpeed(const AnimatorState& state) const;

    // A deque: event handlers may add layers while a layer advances.
    std::deque<Layer> layers_;
    std::vector<Parameter> parameters_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool registered_ = false;
};

} // namespace Engine
