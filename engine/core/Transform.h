// Engine::Transform: position, rotation, scale and the parent/child hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace Engine {

// Space of Translate and Rotate.
enum class Space { World, Self };

// Every game object has exactly one Transform (or RectTransform): its place
// in the hierarchy and its local and world placement. World values are
// derived from the parents' and cached until something above changes.
class Transform : public Component {
public:
    ~Transform() override;

    // Local placement relative to the parent.
    Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World placement.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The world scale, ignoring skew.
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    // Hierarchy. Changing the parent may move the object to the parent's scene.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    bool IsChildOf(const Transform* other) const;
    // A descendant by '/'-separated path of names ("Panel/Title"), or nullptr.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set whenever the placement changes; cleared by whoever consumes it.
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool v) { hasChanged_ = v; }

    // A counter bumped on every placement change of this transform or above.
    std::uint64_t Version() const { return version_; }

    // Where a change of the placement reads and writes (one cache line of a rectangle
    // transform): callers that change many transforms in a row prefetch it.
    const void* ChangeStateAddress() const { return &localPosition_; }

    // A counter bumped on every placement change of any transform, so that
    // caches over many transforms can tell in one read that nothing moved.
    static std::uint64_t GlobalVersion() { return globalVersion_; }

protected:
    friend class GameObject;
    friend class ObjectRegistry;
    friend class RectTransform;
    // Marks cached world values of this subtree stale.
    void MarkWorldDirty();
    // Rect transforms recompute their local position when the parent's rect changes.
    virtual void OnParentRectChanged() {}
    void NotifyChildrenParentRectChanged();
    // Inline, with Touch: a rectangle transform's moves run them for every element of a tween.
    void SetLocalPositionRaw(Vector3 p) {
        if (localPosition_ == p)
            return;
        localPosition_ = p;
        Touch();
    }
    // Moves a subtree's objects to a scene (root bookkeeping is the caller's).
    static void SetSceneRecursive(Transform& t, int sceneHandle);
    void Touch() {
        ++globalVersion_;
        hasChanged_ = true;
        ++version_;
        // A transform without children (most of a UI's) marks only itself.
        worldDirty_ = true;
        if (!children_.empty())
            MarkWorldDirty();
    }

private:
    static inline std::uint64_t globalVersion_ = 0;

    Vector3 localScale_{1, 1, 1};
    // Set by RectTransform, so that children find a rectangle parent without a cast.
    bool isRect_ = false;

    // From localPosition_ to the children's list, in the second cache line of the object: all
    // that a change of the local position reads and writes, and for a rectangle transform all
    // that a move of its anchored position does (a rectangle transform is pooled on line
    // boundaries, see RectTransform).
    Vector3 localPosition_{};
    mutable bool worldDirty_ = true;
    bool hasChanged_ = true;
    std::uint64_t version_ = 0;

protected:
    // A rectangle transform's anchored position, its anchor reference point and its version
    // (see RectTransform), kept here beside the position they set; unused by plain transforms.
    Vector2 anchoredPosition_{};
    Vector2 anchorReference_{};
    std::uint64_t rectVersion_ = 0;
    // Emptiness is read by every change (begin and end still in the line above).
    std::vector<Transform*> children_;
    Transform* parent_ = nullptr;

private:
    Quaternion localRotation_{};
    mutable Matrix4x4 localToWorld_;
};

} // namespace Engine
