// The state-machine animator: layers, parameters, transitions, timed events and the frame driver.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

// Every enabled animator, advanced once a frame after the behaviours' Update and the task
// continuations. Slots of animators disabled while the driver runs are cleared, not erased.
struct AnimatorRegistry {
    // Entries can be null while running is true; outside a frame run there are none.
    std::vector<Animator*> live;
    bool installed = false;
    bool running = false;
    // Set when a slot was cleared during a run, so the list is compacted only in frames that need
    // it.
    bool holes = false;

    // Never destroyed: animators still alive when the process exits are destroyed with the object
    // registry, after function-local statics made later, and they unregister here.
    static AnimatorRegistry& Get() {
        static AnimatorRegistry* const registry = new AnimatorRegistry;
        return *registry;
    }
    void Add(Animator* animator) {
        // The hook is added once, with the first animator, and stays for good; later calls only
        // extend the list.
        if (!installed) {
            installed = true;
            PlayerLoop::AddHook(FramePhase::Update, HookOrder, [] { Get().RunFrame(); });
        }
        // May reallocate the list in the middle of RunFrame, which is why that loop goes by index
        // and not by iterator.
        live.push_back(animator);
    }
    void Remove(Animator* animator) {
        // Removing an animator that is not listed is normal: the destructor calls this even after
        // OnDisable has already done so.
        auto it = std::find(live.begin(), live.end(), animator);
        if (it == live.end())
            return;
        // Erasing during the run would shift the later animators down one slot, so the loop would
        // skip one and read past the end.
        if (running) {
            *it = nullptr;
            holes = true;
        } else {
            live.erase(it);
        }
    }
    void RunFrame() {
        running = true;
        // Animators enabled by an event this frame start advancing next frame.
        const std::size_t count = live.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read afresh at each step, since an earlier animator's handler may have cleared this
            // slot.
            Animator* animator = live[i];
            if (animator == nullptr)
                continue;
            const float delta = animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime
                                    ? Time::UnscaledDeltaTime()
                                    : Time::DeltaTime();
            // An exception from one animator must not keep the others from advancing, nor leave
            // running set, which would make every later Remove leave a hole.
            try {
                animator->Advance(delta);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
        running = false;
        if (holes) {
            std::erase(live, nullptr);
            holes = false;
        }
    }
    // After the task continuations of the Update phase (order 0).
    static constexpr int HookOrder = 500;
};

// A loop of at most this many cycles is fired per advance; a longer jump skips the older cycles.
constexpr double MaxCyclesPerAdvance = 10000;

} // namespace

// --- AnimatorState ---

AnimatorState::AnimatorState(std::string name, std::shared_ptr<IAnimationTimeline> motion)
    : name_(std::move(name)), nameHash_(Animator::StringToHash(name_)), motion_(std::move(motion)) {}

// A negative length counts as 0. Zero-length states never loop and reach their end with the first
// advance that moves time.
float AnimatorState::Length() const {
    return motion_ ? std::max(0.0f, motion_->Length()) : 0.0f;
}

AnimatorState& AnimatorState::SetSpeed(float speed) {
    speed_ = speed;
    return *this;
}

AnimatorState& AnimatorState::SetSpeedParameter(std::string parameter) {
    speedParameter_ = std::move(parameter);
    return *this;
}

AnimatorState& AnimatorState::SetLoop(bool loop) {
    loop_ = loop;
    return *this;
}

// upper_bound inserts after events of equal time, which keeps the order added. AdvanceLayer relies
// on the sorting: it stops scanning a cycle at the first event beyond its range.
AnimatorState& AnimatorState::AddEvent(float time, std::function<void()> handler) {
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const TimedEvent& e) { return t < e.time; });
    events_.insert(at, TimedEvent{time, std::move(handler)});
    return *this;
}

// Order matters: when several transitions could be taken at the same point, the one added first
// wins.
AnimatorState& AnimatorState::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    return *this;
}

// --- Animator ---

Animator::~Animator() {
    // Covers an animator destroyed while still registered, which would otherwise leave a dangling
    // pointer in the registry.
    AnimatorRegistry::Get().Remove(this);
}

int Animator::StringToHash(std::string_view name) {
    // FNV-1a over the UTF-8 bytes.
    std::uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps ids equal on platforms where char is signed: byte 0xC3
    // enters as 195, not as a sign-extended -61.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

AnimatorState& Animator::AddState(std::string name, std::shared_ptr<IAnimationTimeline> motion, int layer) {
    // Checked before the cast to size_t, where a negative layer would turn into a huge index.
    if (layer < 0)
        throw std::out_of_range("Animator layer " + std::to_string(layer));
    // Adding at the end of a deque leaves references to existing layers valid, so a handler may do
    // this while AdvanceLayer holds one. Layer 2 on an empty animator also makes layers 0 and 1,
    // which stay idle until they get states.
    if (static_cast<std::size_t>(layer) >= layers_.size())
        layers_.resize(static_cast<std::size_t>(layer) + 1);
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    // Each state has its own allocation, so the returned reference and the defaultState and
    // current pointers survive growth of the vector.
    l.states.push_back(std::make_unique<AnimatorState>(std::move(name), std::move(motion)));
    if (l.defaultState == nullptr)
        l.defaultState = l.states.back().get();
    return *l.states.back();
}

AnimatorState* Animator::FindState(std::string_view name, int layer) {
    return FindState(StringToHash(name), layer);
}

// Returns the first state with this hash, or null for a layer out of range, including -1; Play
// depends on that for a search that found nothing.
AnimatorState* Animator::FindState(int hash, int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size())
        return nullptr;
    for (auto& state : layers_[static_cast<std::size_t>(layer)].states)
        if (state->NameHash() == hash)
            return state.get();
    return nullptr;
}

// Only affects a layer that has not entered a state yet; one already playing carries on.
void Animator::SetDefaultState(std::string_view name, int layer) {
    AnimatorState* state = FindState(name, layer);
    if (state == nullptr) {
        Log::Warning("Animator '{}': no state '{}' on layer {} to make the default", Name(), name, layer);
        return;
    }
    layers_[static_cast<std::size_t>(layer)].defaultState = state;
}

// Adding a known name again replaces its type and value. All types share one float, so integers
// are exact only up to 16,777,216 in size.
void Animator::AddParameter(std::string name, AnimatorControllerParameterType type, float defaultValue) {
    const int id = StringToHash(name);
    for (Parameter& p : parameters_)
        if (p.id == id) {
            p.type = type;
            p.value = defaultValue;
            return;
        }
    parameters_.push_back(Parameter{std::move(name), id, type, defaultValue});
}

bool Animator::HasParameter(std::string_view name) const {
    const int id = StringToHash(name);
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [id](const Parameter& p) { return p.id == id; });
}

// Finds the layer here, not in the hash overload, so that the warning can show the name instead of
// a number.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int hash = StringToHash(state);
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if ((layer < 0 || static_cast<std::size_t>(layer) == i) && FindState(hash, static_cast<int>(i))) {
            Play(hash, static_cast<int>(i), normalizedTime);
            return;
        }
    Log::Warning("Animator '{}': state '{}' could not be found", Name(), state);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    // The loop ends at the first layer holding the state. If there is none, layer stays -1 and the
    // lookup below gives null.
    if (layer < 0) {
        for (std::size_t i = 0; i < layers_.size() && layer < 0; ++i)
            if (FindState(stateNameHash, static_cast<int>(i)))
                layer = static_cast<int>(i);
    }
    AnimatorState* state = FindState(stateNameHash, layer);
    if (state == nullptr) {
        Log::Warning("Animator '{}': state {} could not be found on layer {}", Name(), stateNameHash, layer);
        return;
    }
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    // NaN means no time was given. An explicit 0 is different: it restarts the state even if it is
    // already playing.
    if (std::isnan(normalizedTime)) {
        if (l.current == state)
            return;
        normalizedTime = 0;
    }
    Enter(l, *state, normalizedTime);
}

// Shared by Play, the default state and transitions. It shows the new pose at once but fires no
// events; those wait for the next pass of AdvanceLayer.
void Animator::Enter(Layer& layer, AnimatorState& state, double normalizedTime) {
    layer.current = &state;
    const bool loop = state.Loop() && state.Length() > 0;
    // A looping state keeps whole cycles, so 2.25 starts a quarter into its third cycle; any other
    // state clamps 2.25 to its end.
    layer.time = loop ? std::max(0.0, normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    layer.inclusive = true;
    // Bumped even when the state is entered again, so a handler that restarts its own state also
    // ends the running event loop.
    ++layer.generation;
    SampleCurrent(layer);
}

void Animator::SampleCurrent(Layer& layer) {
    AnimatorState& state = *layer.current;
    if (!state.Motion())
        return;
    const double length = state.Length();
    double position = layer.time;
    if (state.Loop() && length > 0 && position > 1) {
        // Keeps the fraction of the cycle: 2.25 samples at 0.25, and exactly 3 gives 0, which is
        // turned into 1 below.
        position -= std::floor(position);
        // The end of a cycle shows the end, not the start of the next one.
        if (position == 0)
            position = 1;
    }
    state.Motion()->Sample(static_cast<float>(position * length));
}

float Animator::StateSpeed(const AnimatorState& state) const {
    float speed = state.Speed() * speed_;
    // A missing or non-float parameter reads as 0 with a warning, so the state holds still.
    if (!state.SpeedParameter().empty())
        speed *= GetFloat(state.SpeedParameter());
    return speed;
}

void Animator::Advance(float deltaTime) {
    // The size is read again each round, so a layer added by a handler is still advanced in this
    // call. Negative time counts as 0, yet transitions and events due at the current position are
    // still handled.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        AdvanceLayer(layers_[i], std::max(0.0f, deltaTime));
}

// Moves one layer on by seconds: find how far the state gets, stop early at an exit-time
// transition, show the pose, fire the events passed, then switch. At most 16 passes run, so states
// whose transitions always hold, such as A to B and back, cannot loop forever; time left after
// that is dropped.
void Animator::AdvanceLayer(Layer& layer, double seconds) {
    if (layer.current == nullptr) {
        if (layer.defaultState == nullptr)
            return;
        // The layer goes straight on into the passes below, so the default state also receives
        // this advance's time.
        Enter(layer, *layer.defaultState, 0);
    }
    // Each pass plays one state; a transition hands the rest of the time to the next pass.
    for (int pass = 0; pass < 16 && layer.current != nullptr; ++pass) {
        AnimatorState& state = *layer.current;
        // Remembered before any handler runs, to detect a state change later.
        const std::uint64_t generation = layer.generation;
        const double length = state.Length();
        const double speed = StateSpeed(state);
        const bool loop = state.Loop() && length > 0;
        const bool inclusive = layer.inclusive;
        const double t0 = layer.time;
        double t1 = t0;
        // Seconds become a share of the length: from 0.25, half a second at speed 2 on a 4 s
        // timeline reaches 0.25 + 0.5 * 2 / 4 = 0.5. A speed of 0 or below leaves the position
        // alone.
        if (speed > 0 && seconds > 0)
            t1 = length > 0 ? t0 + seconds * speed / length : 1.0;
        // Capped at the end for a state that does not loop, while t1 keeps the overshoot from
        // which the leftover time is computed.
        const double reached = loop ? t1 : std::min(t1, 1.0);

        // The earliest exit-time transition whose conditions hold stops the state there.
        double stop = reached;
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& transition : state.Transitions()) {
            if (!transition.ExitTime || !ConditionsHold(transition))
                continue;
            const double exit = *transition.ExitTime;
            double point = 0;
            if (loop && exit < 1) {
                // The next time this exit comes round: with exit 0.5, a position of 2.25 gives 2.5
                // and 2.75 gives 3.5. At exactly 2.5 it is 3.5 too, unless the state was just
                // entered there.
                point = std::floor(t0) + exit;
                if (point < t0 || (point == t0 && !inclusive))
                    point += 1;
            } else {
                // In a looping state an exit of 1 or more counts cycles from the start, so 3 means
                // after three. Otherwise it is capped at the end. An exit already passed is taken
                // at the current position, as soon as the conditions hold.
                point = std::max(loop ? exit : std::min(exit, 1.0), t0);
            }
            // The strict comparison keeps the transition added first when two share a point.
            if (point <= reached && (taken == nullptr || point < stop)) {
                stop = point;
                taken = &transition;
            }
        }

        // Stored before the handlers run, so they read the new position, and inclusive is cleared
        // so that events at this point do not fire again next time.
        layer.time = stop;
        layer.inclusive = false;
        // Handlers therefore see the pose at stop, even for events that lie earlier in the step.
        SampleCurrent(layer);

        // Events with normalised positions in (t0, stop] ([t0, stop] right after entering), cycle by
        // cycle.
        if (!state.events_.empty()) {
            // A step from 0.9 to 2.1 visits cycles 0, 1 and 2; a state that does not loop has only
            // cycle 0.
            const double last = loop ? std::floor(stop) : 0.0;
            const double first = loop ? std::max(std::floor(t0), last - MaxCyclesPerAdvance) : 0.0;
            for (double cycle = first; cycle <= last; ++cycle) {
                for (const auto& event : state.events_) {
                    // An event set beyond the length fires at the end of the cycle, and all events
                    // of a zero-length state sit at its start.
                    const double at =
                        cycle +
                        (length > 0 ? std::clamp(static_cast<double>(event.time) / length, 0.0, 1.0) : 0.0);
                    if (at > stop)
                        break;
                    // An event exactly at t0 was fired by the step that ended there, unless the
                    // state has just been entered.
                    if (at < t0 || (at == t0 && !inclusive))
                        continue;
                    // Caught per event, so one failing handler does not cost the later events or
                    // the transition.
                    try {
                        event.handler();
                    } catch (const std::exception& e) {
                        Log::Exception(e);
                    }
                    // The handler changed this layer's state, so the remaining events, the chosen
                    // transition and the leftover time of the old one are dropped.
                    if (layer.generation != generation)
                        return;
                }
            }
        }

        // Transitions without an exit time are tested after the events, so a trigger set by a
        // handler can act in the same advance. The state has used up the time, so the next one
        // starts with 0 seconds but still gets a pass for its own events and transitions.
        if (taken == nullptr) {
            for (const AnimatorTransition& transition : state.Transitions())
                if (!transition.ExitTime && ConditionsHold(transition)) {
                    taken = &transition;
                    break;
                }
            if (taken == nullptr)
                return;
            seconds = 0;
        } else {
            // Turns the overshoot back into seconds: t1 1.3, stop 1.0, length 2 and speed 1 leave
            // 0.6 s. Dividing by the speed lets the next state apply its own.
            seconds = (length > 0 && speed > 0) ? (t1 - stop) * length / speed : 0;
        }
        const int destination = StringToHash(taken->Destination);
        AnimatorState* next = nullptr;
        for (auto& candidate : layer.states)
            if (candidate->NameHash() == destination)
                next = candidate.get();
        if (next == nullptr) {
            // The layer stays in its state at stop, with its triggers still set.
            Log::Warning("Animator '{}': transition from '{}' to unknown state '{}'", Name(), state.Name(),
                         taken->Destination);
            return;
        }
        const float offset = taken->Offset;
        // Cleared before the next pass; otherwise the same trigger could also satisfy a transition
        // of the next state.
        ConsumeTriggers(*taken);
        Enter(layer, *next, offset);
    }
}

// An empty condition list holds, so a transition with neither conditions nor exit time is taken at
// the first chance. A condition on an unknown parameter fails in every mode, IfNot included, and
// nothing is logged.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.Conditions) {
        const int id = StringToHash(c.Parameter);
        auto it = std::find_if(parameters_.begin(), parameters_.end(),
                               [id](const Parameter& p) { return p.id == id; });
        if (it == parameters_.end())
            return false;
        const float v = it->value;
        bool holds = false;
        switch (c.Mode) {
        case AnimatorConditionMode::If:
            holds = v != 0;
            break;
        case AnimatorConditionMode::IfNot:
            holds = v == 0;
            break;
        case AnimatorConditionMode::Greater:
            holds = v > c.Threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = v < c.Threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = v == c.Threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = v != c.Threshold;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// Runs only for a transition that is taken, so a trigger stays set while other conditions block
// it. Bools keep their value.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.Conditions) {
        const int id = StringToHash(c.Parameter);
        for (Parameter& p : parameters_)
            if (p.id == id && p.type == AnimatorControllerParameterType::Trigger)
                p.value = 0;
    }
}

// A bad layer, or one that has not started, gives the default info. Name is a view into the
// state's own string, so the result must not outlive the animator.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size())
        return info;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current == nullptr)
        return info;
    info.NameHash = l.current->NameHash();
    info.Name = l.current->Name();
    info.NormalizedTime = static_cast<float>(l.time);
    info.Length = l.current->Length();
    info.Loop = l.current->Loop();
    return info;
}

bool Animator::IsInState(std::string_view name, int layer) const {
    return GetCurrentAnimatorStateInfo(layer).IsName(name);
}

// --- Parameters ---

const Animator::Parameter* Animator::Find(int id, AnimatorControllerParameterType type,
                                          const char* what) const {
    // Both lookups by type end here: a wrong type or unknown id logs a warning and gives null, so
    // getters return 0 or false and setters change nothing.
    for (const Parameter& p : parameters_)
        if (p.id == id) {
            if (p.type == type)
                return &p;
            Log::Warning("Animator '{}': parameter '{}' is not a {}", Name(), p.name, what);
            return nullptr;
        }
    Log::Warning("Animator '{}': parameter {} does not exist", Name(), id);
    return nullptr;
}

Animator::Parameter* Animator::Find(int id, AnimatorControllerParameterType type, const char* what) {
    // The cast is sound because this overload only runs on a non-const animator.
    return const_cast<Parameter*>(std::as_const(*this).Find(id, type, what));
}

float Animator::GetFloat(std::string_view name) const {
    return GetFloat(StringToHash(name));
}
float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id, AnimatorControllerParameterType::Float, "float");
    return p ? p->value : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    SetFloat(StringToHash(name), value);
}
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Find(id, AnimatorControllerParameterType::Float, "float"))
        p->value = value;
}
int Animator::GetInteger(std::string_view name) const {
    return GetInteger(StringToHash(name));
}
int Animator::GetInteger(int id) const {
    const Parameter* p = Find(id, AnimatorControllerParameterType::Int, "int");
    // Truncates toward zero, so a default of 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    SetInteger(StringToHash(name), value);
}
void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Find(id, AnimatorControllerParameterType::Int, "int"))
        p->value = static_cast<float>(value);
}
bool Animator::GetBool(std::string_view name) const {
    return GetBool(StringToHash(name));
}
bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id, AnimatorControllerParameterType::Bool, "bool");
    return p && p->value != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    SetBool(StringToHash(name), value);
}
void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Find(id, AnimatorControllerParameterType::Bool, "bool"))
        p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name));
}
void Animator::SetTrigger(int id) {
    // Stays set until a taken transition tests it or ResetTrigger clears it; setting it twice
    // before then counts once.
    if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "trigger"))
        p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(StringToHash(name));
}
void Animator::ResetTrigger(int id) {
    if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "trigger"))
        p->value = 0;
}

// --- Life ---

void Animator::OnEnable() {
    // The registry does not look for duplicates, so without this flag a second call would advance
    // the animator twice a frame.
    if (!registered_) {
        AnimatorRegistry::Get().Add(this);
        registered_ = true;
    }
}

// Layers and parameters are left alone, so an animator enabled again goes on from where it
// stopped.
void Animator::OnDisable() {
    if (registered_) {
        AnimatorRegistry::Get().Remove(this);
        registered_ = false;
    }
}

void Animator::OnDestroy() {
    // Does nothing if the animator was already disabled, thanks to the flag.
    OnDisable();
}

} // namespace Engine
