// Engine::Collider2D and its box and circle forms: 2D hit areas placed by their object's Transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class Transform;

// The world-space form of a collider: a rectangle core (a single point for
// a circle) grown by Radius in every direction, so a box is a core with
// Radius 0 (or its edge radius) and a circle a point core with its radius.
struct ColliderShape2D {
    Vector2 Center;
    // Direction of the core's local x axis.
    float Cos = 1.0f;
    float Sin = 0.0f;
    Vector2 HalfExtents;
    float Radius = 0.0f;
    // World depth of the collider's object (orders query results).
    float Z = 0.0f;
    // World axis-aligned bounds.
    float MinX = 0.0f, MinY = 0.0f, MaxX = 0.0f, MaxY = 0.0f;

    // Squared distance from p to the core (0 inside it).
    float CoreDistanceSquared(Vector2 p) const;
    // p lies inside or on the border.
    bool ContainsPoint(Vector2 p) const;
    bool BoundsContain(Vector2 p) const { return p.x >= MinX && p.x <= MaxX && p.y >= MinY && p.y <= MaxY; }
};

// A 2D hit area on a game object, found by the Physics2D queries while it is
// enabled on an active object. Its geometry is given in the object's local
// units around Offset; in the world it follows the Transform's position, its
// rotation about z and its lossy scale (x and y). A rotated box is tested in
// its own frame, so it stays a rotated box. Placement is recomputed lazily
// when the Transform's version or the collider's own settings change.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    // Centre of the shape in the object's local units.
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Trigger colliders are found unless Physics2D::QueriesHitTriggers is off.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // World axis-aligned bounds.
    Rect Bounds() const;
    // True when the collider is enabled on an active object and the world
    // point lies inside or on its border.
    bool OverlapPoint(Vector2 point) const;
    // The current world shape.
    const ColliderShape2D& WorldShape() const;

protected:
    Collider2D() = default;
    // The shape in local units around Offset: a rectangle's half size and the
    // rounding radius around it.
    virtual Vector2 LocalHalfExtents() const = 0;
    virtual float LocalRadius() const = 0;
    // To be called when a setting of the shape changes.
    void MarkShapeDirty();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2D;
    void RefreshShape(const Transform& transform) const;

    Vector2 offset_;
    bool isTrigger_ = false;
    mutable ColliderShape2D shape_;
    mutable const Transform* shapeTransform_ = nullptr;
    mutable std::uint64_t shapeVersion_ = 0;
    mutable bool shapeValid_ = false;
    // Slot in the physics world's list, -1 while not registered.
    std::int32_t worldSlot_ = -1;
};

// A rectangle of Size (1 × 1 by default), optionally with rounded edges
// that extend it by EdgeRadius on every side. The edge radius follows the
// larger of the x and y scales.
class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    // Negative components count as 0.
    void SetSize(Vector2 size);
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    Vector2 LocalHalfExtents() const override { return size_ * 0.5f; }
    float LocalRadius() const override { return edgeRadius_; }

private:
    Vector2 size_{1.0f, 1.0f};
    float edgeRadius_ = 0.0f;
};

// A circle of Radius (0.5 by default); in the world it follows the larger of
// the x and y scales, so it stays a circle.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    // Negative radii count as 0.
    void SetRadius(float radius);

protected:
    Vector2 LocalHalfExtents() const override { return {}; }
    float LocalRadius() const override { return radius_; }

private:
    float radius_ = 0.5f;
};

} // namespace Engine
