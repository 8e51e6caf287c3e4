// Behaviour trees ticked once per frame of the headless loop (1/8 s frames).
#include "src/Quenta/BehaviourTree/BehaviourTree.h"

#include "QuentaFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Quenta::BehaviourNodePtr;
using Quenta::BehaviourState;

// UpdateContext runs before the nodes of the same tick, so the first entries carry tick 1, not 0.
class Ctx : public Quenta::BehaviourContext {
public:
    void UpdateContext() override { ++ticks; }
    int ticks = 0;
    std::vector<std::string> log;
    // The tick at which each entry of log was written.
    std::vector<int> at;
    // Both vectors grow together here, so log[i] and at[i] describe the same call.
    void Note(std::string what) {
        log.push_back(std::move(what));
        at.push_back(ticks);
    }
};

// Build hands over to builder, so each test supplies its nodes as a lambda. An empty builder
// yields a null root.
class Tree : public Quenta::BehaviourTree<Ctx> {
public:
    std::function<BehaviourNodePtr(Ctx*)> builder;
    BehaviourNodePtr Build(Ctx* context) override { return builder ? builder(context) : nullptr; }
    using BehaviourTree::stopped;
};

using T = Quenta::BehaviourTree<Ctx>;

// An action that notes its name and returns the states of `script` in turn (the last one repeats).
BehaviourNodePtr Scripted(std::string name, std::vector<BehaviourState> script) {
    // The counter sits behind a shared_ptr because the lambda captures by copy and is not mutable:
    // copies of the action share one count and can still raise it. Nothing resets it, so a
    // repeated or restarted action goes on from where its script stood.
    auto calls = std::make_shared<std::size_t>(0);
    return T::Action([=](Ctx& c) {
        c.Note(name);
        // Clamps to the last state: with {R, S} successive calls use the indexes 0, 1, 1. The
        // script needs at least one state, since size() - 1 wraps around for an empty one.
        const auto i = std::min(*calls, script.size() - 1);
        ++*calls;
        return script[i];
    });
}

constexpr auto S = BehaviourState::Succeed;
constexpr auto F = BehaviourState::Failed;
constexpr auto R = BehaviourState::Running;

class BehaviourTreeTest : public QuentaTest::EngineFixture {
protected:
    Tree* Make(std::function<BehaviourNodePtr(Ctx*)> builder, bool loop = false) {
        auto* go = Engine::GameObject::Create("tree");
        // The object stays inactive while it is put together, so the tree wakes with its builder,
        // context and flags already set.
        go->SetActive(false);
        ctx = go->AddComponent<Ctx>();
        tree = go->AddComponent<Tree>();
        tree->builder = std::move(builder);
        tree->Context = ctx;
        tree->Loop = loop;
        tree->UpdateMethod = Tree::UpdateMethods::OnUpdate;
        tree->OnFinished.Subscribe([this](Ctx&) { ++finished; });
        go->SetActive(true);
        return tree;
    }
    Ctx* ctx = nullptr;
    Tree* tree = nullptr;
    int finished = 0;
};

TEST_F(BehaviourTreeTest, SequenceResumesWithTheNextActionInTheTickTheRunningOneSucceeds) {
    // Ticks 1 to 3 leave a running. In tick 4 it succeeds and b runs at once, which is why 4
    // appears twice in the expected ticks.
    Make([](Ctx*) { return T::Sequence(Scripted("a", {R, R, R, S}), Scripted("b", {S})); });
    Frames(4);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"a", "a", "a", "a", "b"}));
    EXPECT_EQ(ctx->at, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tree->Running());
    EXPECT_EQ(tree->CurrentRunningNode(), nullptr);
}

TEST_F(BehaviourTreeTest, SequenceStopsAtAFailureAndSelectorMovesOnInTheSameTick) {
    Make([](Ctx*) {
        // In tick 1 a succeeds and b runs on. Tick 2 resumes at b without repeating a; b fails,
        // the sequence fails with it and the selector tries c.
        return T::Selector(T::Sequence(Scripted("a", {S}), Scripted("b", {R, F}), Scripted("never", {S})),
                           Scripted("c", {S}));
    });
    Frames(3);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_EQ(ctx->at, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(finished, 1);
}

TEST_F(BehaviourTreeTest, SelectorEndsAtItsFirstSuccessAndFailsPastItsLastChild) {
    Make([](Ctx*) {
        // f1 and f2 both fail, so the inner selector fails and the inverter turns that into
        // Succeed, which lets the sequence reach the second selector.
        return T::Sequence(T::Inverter(T::Selector(Scripted("f1", {F}), Scripted("f2", {F}))),
                           T::Selector(Scripted("f3", {F}), Scripted("s", {S}), Scripted("never", {S})));
    });
    Frames(1);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"f1", "f2", "f3", "s"}));
    EXPECT_EQ(finished, 1);
}

TEST_F(BehaviourTreeTest, WaitAddsTheFrameTimeFromItsFirstRun) {
    Make([](Ctx*) {
        // A wait counts the frame it starts in. Wait(0.0f) thus ends within its first run, while
        // Wait(0.25f) stands at 0.125 after frame 1 and reaches 0.25 in frame 2.
        return T::Sequence(T::Wait(0.0f), Scripted("zero", {S}), T::Wait(0.25f), Scripted("after", {S}));
    });
    Frames(1);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"zero"}));
    ASSERT_NE(tree->CurrentRunningNode(), nullptr);
    // The current running node is the waiting leaf, not the sequence around it. The tree keeps its
    // nodes after finishing, so this pointer is read again below.
    auto* wait = dynamic_cast<Quenta::BehaviourNodes::WaitNode*>(tree->CurrentRunningNode());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->tick, 0.125f);
    Frames(1);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"zero", "after"}));
    EXPECT_EQ(ctx->at.back(), 2);
    EXPECT_FLOAT_EQ(wait->tick, 0.0f) << "the finished tree was reset";
}

TEST_F(BehaviourTreeTest, InverterKeepsRunningAndSwapsTheResumedResult) {
    BehaviourState result = R;
    Make([&](Ctx*) {
        return T::Sequence(T::Inverter(Scripted("leaf", {R, R, F})), T::Action([&](Ctx&) {
                               result = S;
                               return S;
                           }));
    });
    Frames(2);
    EXPECT_EQ(result, R);
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(result, S) << "the inverter resumed with Succeed, so the sequence went on";
    EXPECT_EQ(finished, 1);
}

TEST_F(BehaviourTreeTest, ConditionGuardsItsChildAndSucceedsWithoutOne) {
    bool gate = false;
    Make(
        [&](Ctx*) {
            return T::Selector(T::Condition([&](Ctx&) { return gate; }, Scripted("guarded", {S})),
                               T::Sequence(T::Condition([](Ctx&) { return true; }), Scripted("bare", {S})));
        },
        true);
    Frames(1);
    // In the first frame the closed gate fails the condition and the selector falls through to
    // bare. Loop is on so that a second frame starts again at the selector, where the guarded
    // child now runs and ends it.
    gate = true;
    Frames(1);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"bare", "guarded"}));
}

TEST_F(BehaviourTreeTest, CountingRepeaterRunsItsChildThatOftenInOneTickThenSucceedsAtOnce) {
    BehaviourNodePtr repeater;
    Make([&](Ctx*) { return repeater = T::Repeater(3, Scripted("x", {S})); });
    Frames(1);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"x", "x", "x"}));
    auto& node = static_cast<Quenta::BehaviourNodes::RepeaterNode<Ctx>&>(*repeater);
    node.count = 3; // as before the reset of the finished tree
    // With count already at the limit of 3, Run succeeds without calling the child, so the log
    // keeps its three entries.
    EXPECT_EQ(repeater->Run(*ctx), S);
    EXPECT_EQ(ctx->log.size(), 3u);
}

TEST_F(BehaviourTreeTest, CountingRepeaterOverARunningChildCountsTheResume) {
    // The script gives R, S and then S again, as its last state repeats. The Running call and its
    // resume make up one repetition, hence three notes for a count of 2.
    Make([](Ctx*) { return T::Sequence(T::Repeater(2, Scripted("x", {R, S})), Scripted("done", {S})); });
    Frames(2);
    // Tick 1: x runs on. Tick 2: x succeeds, the repeater resumes (count 1) and runs x once more.
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"x", "x", "x", "done"}));
}

TEST_F(BehaviourTreeTest, ConditionRepeaterTestsBeforeEachRunOfItsChild) {
    int n = 0;
    Make([&](Ctx*) {
        // The predicate says when to stop: it is false for n = 0, 1 and 2 and true for 3, so the
        // child runs three times. The child's Failed does not end the repetition.
        return T::Repeater([&](Ctx&) { return n >= 3; }, T::Action([&](Ctx& c) {
                               c.Note("step");
                               ++n;
                               return F;
                           }));
    });
    Frames(1);
    EXPECT_EQ(ctx->log.size(), 3u);
    EXPECT_EQ(finished, 1);
}

TEST_F(BehaviourTreeTest, AFinishedTreeWithoutLoopStaysIdleUntilBegin) {
    Make([](Ctx*) { return Scripted("a", {S}); }, false);
    Frames(3);
    EXPECT_EQ(ctx->log.size(), 1u);
    tree->Begin();
    Frames(1);
    EXPECT_EQ(ctx->log.size(), 2u);
}

TEST_F(BehaviourTreeTest, ALoopingTreeRestartsFromAResetRootAtTheNextTick) {
    Make([](Ctx*) { return T::Sequence(Scripted("a", {S}), Scripted("b", {S})); }, true);
    Frames(3);
    EXPECT_EQ(ctx->log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
    EXPECT_EQ(finished, 3);
    tree->Stop();
    Frames(2);
    EXPECT_EQ(ctx->log.size(), 6u) << "a stopped tree does not tick even with Loop";
}

TEST_F(BehaviourTreeTest, StopBeforeTheFirstFrameIsUndoneByTheEnginesBegin) {
    Make([](Ctx*) { return Scripted("a", {S}); }, false);
    tree->Stop();
    Frames(1);
    EXPECT_EQ(ctx->log.size(), 1u);
}

TEST_F(BehaviourTreeTest, ATreeWithoutContextOrRootNeverTicks) {
    auto* go = Engine::GameObject::Create("bare");
    go->SetActive(false);
    auto* noContext = go->AddComponent<Tree>();
    noContext->builder = [](Ctx*) { return Scripted("x", {S}); };
    noContext->UpdateMethod = Tree::UpdateMethods::OnUpdate;
    go->SetActive(true);
    // Make points ctx at this second tree, which has a context but a null root. The first tree has
    // a builder but no context, and its root stays null.
    Make([](Ctx*) { return BehaviourNodePtr(); });
    Frames(2);
    EXPECT_EQ(noContext->RootNode, nullptr);
    EXPECT_EQ(ctx->ticks, 0);
}

TEST_F(BehaviourTreeTest, LeavesCannotBeResumed) {
    Make([](Ctx*) { return Scripted("a", {S}); });
    Quenta::BehaviourNodes::WaitNode wait(1.0f);
    EXPECT_THROW(wait.Resume(*ctx, S), Quenta::NotImplementedException);
    // No frame has run here, so this relies on the root being built by the time Make returns.
    EXPECT_THROW(tree->RootNode->Resume(*ctx, S), Quenta::NotImplementedException);
}

} // namespace
