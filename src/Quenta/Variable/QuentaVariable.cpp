// The variable guard's stacks and clearing.
#include "src/Quenta/Variable/QuentaVariable.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace Quenta {

namespace {
// Tracks which variables changed since the last frame and the last physics step. MarkChanged sets
// both flags and pushes the variable on both stacks; LateUpdate and FixedUpdate each empty their
// own stack, so one flag can be cleared while the other stays set.
struct GuardState {
    Engine::Ref<QuentaVariableGuard> instance;
    std::vector<QuentaVariableBase*> changedSinceLastUpdate;
    std::vector<QuentaVariableBase*> changedSinceLastFixedUpdate;
};
GuardState& State() {
    static GuardState state;
    return state;
}
} // namespace

// The stacks hold plain pointers, possibly several to one variable, so every entry has to go
// before the memory does.
QuentaVariableBase::~QuentaVariableBase() {
    std::erase(State().changedSinceLastUpdate, this);
    std::erase(State().changedSinceLastFixedUpdate, this);
}

void QuentaVariableBase::MarkChanged() {
    changedSinceLastUpdate_ = true;
    changedSinceLastFixedUpdate_ = true;
    State().changedSinceLastUpdate.push_back(this);
    State().changedSinceLastFixedUpdate.push_back(this);
}

void QuentaVariableGuard::EnsureInitialized() {
    if (State().instance)
        return;
    Engine::GameObject* object = Engine::GameObject::Create("[Quenta Variable Guard]");
    State().instance = object->AddComponent<QuentaVariableGuard>();
    Engine::GameObject::DontDestroyOnLoad(object);
}

QuentaVariableGuard* QuentaVariableGuard::Instance() { return State().instance.Get(); }
std::size_t QuentaVariableGuard::PendingUpdateClears() { return State().changedSinceLastUpdate.size(); }
std::size_t QuentaVariableGuard::PendingFixedUpdateClears() { return State().changedSinceLastFixedUpdate.size(); }

// A variable assigned twice is popped twice; the second clearing changes nothing.
void QuentaVariableGuard::LateUpdate() {
    auto& stack = State().changedSinceLastUpdate;
    while (!stack.empty()) {
        stack.back()->changedSinceLastUpdate_ = false;
        stack.pop_back();
    }
}

void QuentaVariableGuard::FixedUpdate() {
    auto& stack = State().changedSinceLastFixedUpdate;
    while (!stack.empty()) {
        stack.back()->changedSinceLastFixedUpdate_ = false;
        stack.pop_back();
    }
}

} // namespace Quenta
