// Transform placement, cached world matrices and the hierarchy.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneRegistry.h"

#include <algorithm>

namespace Engine {

Transform::~Transform() = default;

// Recurses into every child, even one already marked stale, because each child's version_ must
// rise with every change above it. It leaves this transform's own version_ and hasChanged_ alone;
// Touch has set those before it calls here.
void Transform::MarkWorldDirty() {
    worldDirty_ = true;
    for (Transform* c : children_) {
        c->hasChanged_ = true;
        ++c->version_;
        c->MarkWorldDirty();
    }
}

void Transform::SetLocalPosition(Vector3 p) { SetLocalPositionRaw(p); }

void Transform::SetLocalRotation(Quaternion q) {
    // Writing the value already held returns early, so no version counter moves and caches keyed
    // on them stay valid.
    if (localRotation_ == q)
        return;
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    if (localScale_ == s)
        return;
    localScale_ = s;
    Touch();
}

// Rebuilds the cached matrix on demand, first asking the parent, which may rebuild its own.
// Checking only the local flag is enough because a change higher up pushes the flag down through
// MarkWorldDirty. The returned reference points at the cache, so a later rebuild overwrites what
// it shows.
const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

Vector3 Transform::Position() const {
    const Matrix4x4& m = LocalToWorldMatrix();
    return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
    // A root has no parent space, so its world position is its local one.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    // Composed from the quaternions up the chain rather than read from the matrix, so scale cannot
    // distort it. It is not cached: the cost grows with depth.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, hence the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q);
}

Vector3 Transform::LossyScale() const {
    if (!parent_)
        return localScale_;
    const Vector3 ps = parent_->LossyScale();
    // Multiplied per axis: parent (2, 2, 2) and local (1, 3, 1) give (2, 6, 2).
    return Vector3::Scale(ps, localScale_);
}

void Transform::Translate(Vector3 delta, Space space) {
    if (space == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::Rotate(Vector3 euler, Space space) {
    const Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation((localRotation_ * r).Normalized());
    else
        SetRotation((r * Rotation()).Normalized());
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

// Takes one path segment per pass and looks only at direct children, skipping those about to be
// destroyed. The first match wins and there is no going back: with two children "Panel", only the
// first is searched for "Title". An empty path gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->Name() == name && !c->GetGameObject()->IsDestroyPending()) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::SetSceneRecursive(Transform& t, int sceneHandle) {
    t.GetGameObject()->sceneHandle_ = sceneHandle;
    for (Transform* c : t.children_)
        SetSceneRecursive(*c, sceneHandle);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make '{}' a child of its own descendant", Name());
        return;
    }
    // World values derive from parent_, so they must be read before the links change.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    GameObject* go = GetGameObject();
    Transform* oldParent = parent_;
    if (oldParent)
        std::erase(oldParent->children_, this);
    else
        SceneRegistry::Get().RemoveRoot(*go);

    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        SetSceneRecursive(*this, parent->GetGameObject()->sceneHandle_);
    } else {
        // A detached object becomes a root of the scene it was already in.
        SceneRegistry::Get().AddRoot(*go, go->sceneHandle_);
    }

    // The cached matrix still belongs to the old parent. The setters below return early when a
    // local value happens to stay the same, so the flag is set here and Touch runs at the end in
    // any case.
    worldDirty_ = true;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3; on an axis where the parent's
        // scale is 0 the world value is kept.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    OnParentRectChanged();
    Touch();

    for (auto& c : go->components_)
        c->OnTransformParentChanged();
    if (oldParent)
        for (auto& c : oldParent->GetGameObject()->components_)
            c->OnTransformChildrenChanged();
    if (parent)
        for (auto& c : parent->GetGameObject()->components_)
            c->OnTransformChildrenChanged();
    ObjectRegistry::Get().RefreshActive(*go);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (SceneData* s = SceneRegistry::Get().Find(GetGameObject()->sceneHandle_)) {
        for (GameObject* g : s->roots)
            roots.push_back(g->GetTransform());
        list = &roots;
    }
    if (!list)
        return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end())
            return;
        list.erase(it);
        // Clamped after the removal, so index is the final position: moving A to 2 in [A, B, C]
        // leaves [B, C], then gives [B, C, A].
        const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (parent_) {
        move(parent_->children_, this);
        for (auto& c : parent_->GetGameObject()->components_)
            c->OnTransformChildrenChanged();
    } else if (SceneData* s = SceneRegistry::Get().Find(GetGameObject()->sceneHandle_)) {
        move(s->roots, GetGameObject());
    }
    // Sibling order does not affect placement, so matrices and versions stay as they are.
    hasChanged_ = true;
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Reaches direct children only; the base OnParentRectChanged does nothing, so a plain transform
// does not pass the call on.
void Transform::NotifyChildrenParentRectChanged() {
    for (Transform* c : children_)
        c->OnParentRectChanged();
}

} // namespace Engine
