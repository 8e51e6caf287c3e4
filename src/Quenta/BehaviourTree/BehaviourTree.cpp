// The behaviour-tree nodes that do not depend on the context type.
#include "src/Quenta/BehaviourTree/BehaviourTree.h"

#include "engine/core/Time.h"

namespace Quenta::BehaviourNodes {

// Supplies the step-by-step logic of the inverter, selector, sequence and wait nodes. Selector and
// sequence keep their position in index between ticks, so Run continues where it stopped, and
// Resume takes the result of the child that had been running, then ends or moves on to the next
// child.
float TickSeconds(const BehaviourContext& context) {
    const auto* tree = context.Tree();
    return tree && tree->UpdateMethod == BehaviourTreeBase::UpdateMethods::OnFixedUpdate
               ? Engine::Time::FixedDeltaTime()
               : Engine::Time::DeltaTime();
}

InverterNode::InverterNode(BehaviourNodePtr node) : Node(std::move(node)) {
    Node->SetPrevious(this);
}

BehaviourState InverterNode::Invert(BehaviourState state) {
    switch (state) {
    case BehaviourState::Succeed:
        return BehaviourState::Failed;
    case BehaviourState::Failed:
        return BehaviourState::Succeed;
    // Running passes through unchanged, so an inverted child that is still busy is not taken for a
    // result.
    default:
        return state;
    }
}

SelectorNode::SelectorNode(std::vector<BehaviourNodePtr> nodes) : Nodes(std::move(nodes)) {
    for (auto& node : Nodes)
        node->SetPrevious(this);
}

BehaviourState SelectorNode::Run(BehaviourContext& context) {
    // index stays on a child that returns Running. With three children, if the second runs on and
    // later fails, Resume raises index from 1 to 2 and the third is tried; with none left, or an
    // empty list, the result is Failed.
    for (; index < static_cast<int>(Nodes.size()); ++index) {
        const auto state = Nodes[index]->Run(context);
        if (state != BehaviourState::Failed)
            return state;
    }
    return BehaviourState::Failed;
}

BehaviourState SelectorNode::Resume(BehaviourContext& context, BehaviourState innerState) {
    if (innerState == BehaviourState::Succeed)
        return BehaviourState::Succeed;
    ++index;
    return Run(context);
}

void SelectorNode::Reset() {
    index = 0;
    for (auto& node : Nodes)
        node->Reset();
}

SequenceNode::SequenceNode(std::vector<BehaviourNodePtr> nodes) : Nodes(std::move(nodes)) {
    for (auto& node : Nodes)
        node->SetPrevious(this);
}

BehaviourState SequenceNode::Run(BehaviourContext& context) {
    for (; index < static_cast<int>(Nodes.size()); ++index) {
        const auto state = Nodes[index]->Run(context);
        if (state != BehaviourState::Succeed)
            return state;
    }
    // Reached when no child is left, so an empty sequence succeeds.
    return BehaviourState::Succeed;
}

BehaviourState SequenceNode::Resume(BehaviourContext& context, BehaviourState innerState) {
    if (innerState == BehaviourState::Failed)
        return BehaviourState::Failed;
    ++index;
    return Run(context);
}

void SequenceNode::Reset() {
    index = 0;
    for (auto& node : Nodes)
        node->Reset();
}

BehaviourState WaitNode::Run(BehaviourContext& context) {
    tick += TickSeconds(context);
    // The current step is added before the test: a Time of 0.05 with steps of 0.02 succeeds on the
    // third run, at 0.06, and a Time of 0 succeeds at once.
    if (Time <= tick)
        return BehaviourState::Succeed;
    context.Tree()->SetCurrentRunningNode(this);
    return BehaviourState::Running;
}

} // namespace Quenta::BehaviourNodes
