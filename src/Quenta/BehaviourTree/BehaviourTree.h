// Quenta::BehaviourTree<T>: a scene component that ticks a tree of action, condition, inverter,
// repeater, selector, sequence and wait nodes built from its context, once per frame or per
// physics step, re-running the one leaf that returned Running in the following ticks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/Quenta/Infra/DebugLog.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenta {

// Runs a node tree across ticks without starting from the root each time. UpdateTree refreshes the
// context, then runs RootNode or, if a leaf was left Running, that leaf alone. Action and wait
// leaves record themselves through SetCurrentRunningNode; once such a leaf ends, the tree climbs
// the Previous links and hands the result to Resume on the parents. Selectors, sequences,
// repeaters and waits keep progress between ticks, so Finish resets them before the next pass.
// Awake must have linked the context and built the root before a tick has any effect.
enum class BehaviourState { Succeed = 0, Failed = 1, Running = 2 };

class BehaviourContext;
class BehaviourTreeBase;

// Raised by Resume of leaves (the tree re-runs them instead).
class NotImplementedException : public std::runtime_error {
public:
    NotImplementedException() : std::runtime_error("The method or operation is not implemented.") {}
};
// Raised when a tree's context is not of the tree's context type.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IBehaviourNode {
public:
    virtual ~IBehaviourNode() = default;
    // Kept for callers; the nodes never read it.
    BehaviourState State() const { return state_; }
    void SetState(BehaviourState state) { state_ = state; }
    // The parent node, none for the root.
    IBehaviourNode* Previous() const { return previous_; }
    // Parents call this from their constructors. There is one link per node, so a node object
    // placed under two parents would climb only to the one constructed last.
    void SetPrevious(IBehaviourNode* previous) { previous_ = previous; }

    // A leaf that returns Running must also register itself with the tree; otherwise the next tick
    // enters at RootNode instead of at the leaf.
    virtual BehaviourState Run(BehaviourContext& context) = 0;
    // Continues this node after a child below it, which was running, ended with innerState.
    virtual BehaviourState Resume(BehaviourContext& context, BehaviourState innerState) = 0;
    virtual void Reset() = 0;

private:
    BehaviourState state_ = BehaviourState::Succeed;
    // Non-owning: parents hold their children through shared pointers, and this link only leads
    // back up.
    IBehaviourNode* previous_ = nullptr;
};

using BehaviourNodePtr = std::shared_ptr<IBehaviourNode>;

// The user's context component; UpdateContext runs at the start of every tick.
class BehaviourContext : public Engine::Behaviour {
public:
    // Null until the tree's Awake calls SetTree. Leaves that return Running dereference it, so
    // they can run only under a tree that has been set up.
    BehaviourTreeBase* Tree() const { return tree_; }
    void SetTree(BehaviourTreeBase* tree) { tree_ = tree; }
    virtual void UpdateContext() = 0;

private:
    BehaviourTreeBase* tree_ = nullptr;
};

class BehaviourTreeBase : public Engine::Behaviour {
public:
    enum class UpdateMethods { OnUpdate = 0, OnFixedUpdate = 1 };

    IBehaviourNode* CurrentRunningNode() const { return currentRunningNode_; }
    void SetCurrentRunningNode(IBehaviourNode* node) { currentRunningNode_ = node; }
    UpdateMethods UpdateMethod = UpdateMethods::OnFixedUpdate;

private:
    // Points at a leaf kept alive by the tree's root, without owning it. Null means that the next
    // tick starts at RootNode.
    IBehaviourNode* currentRunningNode_ = nullptr;
};

namespace BehaviourNodes {

// The seconds one tick of the context's tree advances: the physics step or the frame time.
float TickSeconds(const BehaviourContext& context);

class InverterNode final : public IBehaviourNode {
public:
    explicit InverterNode(BehaviourNodePtr node);
    BehaviourState Run(BehaviourContext& context) override { return Invert(Node->Run(context)); }
    // The child has already ended when this is called, so its result is only inverted and the
    // child is not run again.
    BehaviourState Resume(BehaviourContext&, BehaviourState innerState) override {
        return Invert(innerState);
    }
    void Reset() override { Node->Reset(); }
    BehaviourNodePtr Node;

private:
    static BehaviourState Invert(BehaviourState state);
};

class SelectorNode final : public IBehaviourNode {
public:
    explicit SelectorNode(std::vector<BehaviourNodePtr> nodes);
    BehaviourState Run(BehaviourContext& context) override;
    BehaviourState Resume(BehaviourContext& context, BehaviourState innerState) override;
    void Reset() override;
    std::vector<BehaviourNodePtr> Nodes;
    // Position of the child to run next. It survives between ticks and returns to 0 only through
    // Reset.
    int index = 0;
};

class SequenceNode final : public IBehaviourNode {
public:
    explicit SequenceNode(std::vector<BehaviourNodePtr> nodes);
    BehaviourState Run(BehaviourContext& context) override;
    BehaviourState Resume(BehaviourContext& context, BehaviourState innerState) override;
    void Reset() override;
    std::vector<BehaviourNodePtr> Nodes;
    int index = 0;
};

class WaitNode final : public IBehaviourNode {
public:
    explicit WaitNode(float time) : Time(time) {}
    BehaviourState Run(BehaviourContext& context) override;
    // Not reached by the tree, which runs a waiting leaf again and begins calling Resume at that
    // leaf's parent.
    BehaviourState Resume(BehaviourContext&, BehaviourState) override { throw NotImplementedException(); }
    void Reset() override { tick = 0.0f; }
    float Time;
    // Seconds gathered so far. Success does not clear it; only Reset does.
    float tick = 0.0f;
};

template <typename T> using BehaviourFunction = std::function<BehaviourState(T&)>;
template <typename T> using BehaviourPredicate = std::function<bool(T&)>;

template <typename T> class ActionNode final : public IBehaviourNode {
public:
    explicit ActionNode(BehaviourFunction<T> handler) : Handler(std::move(handler)) {}
    BehaviourState Run(BehaviourContext& context) override {
        // The cast is unchecked and relies on Awake having verified with dynamic_cast that the
        // context is a T.
        const auto state = Handler(static_cast<T&>(context));
        if (state == BehaviourState::Running)
            context.Tree()->SetCurrentRunningNode(this);
        return state;
    }
    BehaviourState Resume(BehaviourContext&, BehaviourState) override { throw NotImplementedException(); }
    void Reset() override {}
    BehaviourFunction<T> Handler;
};

template <typename T> class ConditionNode final : public IBehaviourNode {
public:
    // The child may be null; the node then reports just the predicate's outcome.
    ConditionNode(BehaviourPredicate<T> handler, BehaviourNodePtr node)
        : Handler(std::move(handler)), Node(std::move(node)) {
        if (Node)
            Node->SetPrevious(this);
    }
    BehaviourState Run(BehaviourContext& context) override {
        if (!Handler(static_cast<T&>(context)))
            return BehaviourState::Failed;
        return Node ? Node->Run(context) : BehaviourState::Succeed;
    }
    // The predicate is not tested again after a running child ends: it guards entry only, and the
    // child's result becomes this node's result.
    BehaviourState Resume(BehaviourContext&, BehaviourState innerState) override { return innerState; }
    void Reset() override {
        if (Node)
            Node->Reset();
    }
    BehaviourPredicate<T> Handler;
    BehaviourNodePtr Node;
};

// Repeats its child in one of two modes, chosen by RepeatCount: -1 loops until Condition holds,
// other values count finished child runs. The child's success or failure is ignored in both.
template <typename T> class RepeaterNode final : public IBehaviourNode {
public:
    RepeaterNode(int repeatCount, BehaviourPredicate<T> condition, BehaviourNodePtr node)
        : RepeatCount(repeatCount), Condition(std::move(condition)), Node(std::move(node)) {
        Node->SetPrevious(this);
    }
    BehaviourState Run(BehaviourContext& context) override {
        if (RepeatCount == -1) {
            // The tree's author keeps this loop finite: the condition must come true or the child
            // must run on.
            while (!Condition(static_cast<T&>(context)))
                if (Node->Run(context) == BehaviourState::Running)
                    return BehaviourState::Running;
            return BehaviourState::Succeed;
        }
        // Finished runs are counted, all within one tick unless the child returns Running. A
        // RepeatCount of 0 succeeds without running the child.
        while (count < RepeatCount) {
            if (Node->Run(context) == BehaviourState::Running)
                return BehaviourState::Running;
            ++count;
        }
        return BehaviourState::Succeed;
    }
    BehaviourState Resume(BehaviourContext& context, BehaviourState) override {
        // The child that was running has now ended, which completes one repetition. With
        // RepeatCount 3 and count 1, count becomes 2 and Run starts the child once more. In the -1
        // mode count plays no part, and Run goes back to testing the condition.
        ++count;
        return Run(context);
    }
    void Reset() override {
        count = 0;
        Node->Reset();
    }
    int RepeatCount;
    // Called only when RepeatCount is -1, so it may be empty in the counted mode.
    BehaviourPredicate<T> Condition;
    BehaviourNodePtr Node;
    int count = 0;
};

} // namespace BehaviourNodes

// The user's tree derives from this with its context type T and builds its root in Build.
template <typename T> class BehaviourTree : public BehaviourTreeBase {
public:
    BehaviourNodePtr RootNode;
    Engine::Ref<BehaviourContext> Context;
    bool RunOnAwake = true;
    bool Loop = true;
    // Raised with the context when a run of the tree ends.
    Engine::Event<T&> OnFinished;

    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

    virtual BehaviourNodePtr Build(T* context) = 0;

    void Begin() {
        stopped = false;
        running_ = true;
    }
    // Setting stopped is what holds back a looping tree, since Loop alone would let the next tick
    // run. The running leaf and the nodes' progress are kept, so a later Begin continues from
    // there.
    void Stop() {
        running_ = false;
        stopped = true;
    }
    void ResetTree() {
        if (RootNode)
            RootNode->Reset();
    }
    // The nodes are reset before the event is raised, so a listener finds the tree ready for a new
    // pass. A listener may call Begin or Stop, because nothing here changes the flags afterwards.
    // Raising the event needs the typed context that Awake stores.
    void Finish() {
        running_ = false;
        ResetTree();
        if (!OnFinished.Empty())
            OnFinished.Invoke(*typedContext_);
    }

    void UpdateTree() {
        if (!RootNode || !typedContext_ || !Context)
            return;
        // After Finish running_ is false, yet a tree with Loop set still passes here and starts
        // again on the next tick. Without Loop it waits for Begin or SetRunning.
        if (!running_ && (!Loop || stopped))
            return;
        BehaviourContext& context = *Context;
        context.UpdateContext();
        if (auto* node = CurrentRunningNode()) {
            auto state = node->Run(context);
            if (state == BehaviourState::Running)
                return;
            // Cleared before climbing, because a Resume below may start another leaf that
            // registers itself; clearing later would lose that leaf.
            SetCurrentRunningNode(nullptr);
            // For a sequence of a wait and an action, the wait's success reaches the sequence's
            // Resume, which runs the action in this same tick. If the action returns Running, the
            // climb stops and the action is the leaf to run next.
            while (node->Previous()) {
                node = node->Previous();
                state = node->Resume(context, state);
                if (state == BehaviourState::Running)
                    return;
            }
            Finish();
            return;
        }
        if (RootNode->Run(context) != BehaviourState::Running)
            Finish();
    }

    // Factories.
    static BehaviourNodePtr Action(BehaviourNodes::BehaviourFunction<T> function) {
        return std::make_shared<BehaviourNodes::ActionNode<T>>(std::move(function));
    }
    static BehaviourNodePtr Condition(BehaviourNodes::BehaviourPredicate<T> predicate,
                                      BehaviourNodePtr child = nullptr) {
        return std::make_shared<BehaviourNodes::ConditionNode<T>>(std::move(predicate), std::move(child));
    }
    static BehaviourNodePtr Inverter(BehaviourNodePtr child) {
        return std::make_shared<BehaviourNodes::InverterNode>(std::move(child));
    }
    static BehaviourNodePtr Repeater(BehaviourNodes::BehaviourPredicate<T> predicate,
                                     BehaviourNodePtr child) {
        return std::make_shared<BehaviourNodes::RepeaterNode<T>>(-1, std::move(predicate), std::move(child));
    }
    // repeatCount must not be -1, since that value selects the condition mode and no condition is
    // supplied here.
    static BehaviourNodePtr Repeater(int repeatCount, BehaviourNodePtr child) {
        return std::make_shared<BehaviourNodes::RepeaterNode<T>>(repeatCount, nullptr, std::move(child));
    }
    template <typename... Nodes> static BehaviourNodePtr Selector(Nodes... children) {
        return std::make_shared<BehaviourNodes::SelectorNode>(
            std::vector<BehaviourNodePtr>{std::move(children)...});
    }
    template <typename... Nodes> static BehaviourNodePtr Sequence(Nodes... children) {
        return std::make_shared<BehaviourNodes::SequenceNode>(
            std::vector<BehaviourNodePtr>{std::move(children)...});
    }
    static BehaviourNodePtr Wait(float seconds) {
        return std::make_shared<BehaviourNodes::WaitNode>(seconds);
    }

protected:
    void Awake() override {
        if (!Context) {
            ReportError("Context is not set.");
            return;
        }
        auto* typed = dynamic_cast<T*>(Context.Get());
        if (!typed)
            throw InvalidCastException("Specified cast is not valid.");
        // Set before Build and before any node runs, since leaves reach the tree through the
        // context.
        Context->SetTree(this);
        RootNode = Build(typed);
        if (!RootNode) {
            ReportError("Null behaviour tree, this is not allowed.");
            return;
        }
        // Stored only once a root exists. On the earlier error paths it stays null, and UpdateTree
        // then does nothing.
        typedContext_ = typed;
        if (RunOnAwake)
            running_ = true;
    }
    void Start() override { Begin(); }
    // Update and FixedUpdate test opposite values of UpdateMethod, so the tree is ticked from one
    // of them only, matching the time step that TickSeconds picks.
    void Update() override {
        if (UpdateMethod == UpdateMethods::OnUpdate)
            UpdateTree();
    }
    void FixedUpdate() override {
        if (UpdateMethod == UpdateMethods::OnFixedUpdate)
            UpdateTree();
    }

    bool stopped = false;

private:
    static void ReportError(const std::string& message) { DebugLog::LogError(message); }
    bool running_ = false;
    T* typedContext_ = nullptr;
};

} // namespace Quenta
