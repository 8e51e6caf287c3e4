// 2D collider placement and shape tests.
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Non-negative, with NaN as 0.
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }
} // namespace

float ColliderShape2D::CoreDistanceSquared(Vector2 p) const {
    // The transposed rotation turns the offset from Center into the core's axes: with Cos 0 and
    // Sin 1, a world offset of (0, 3) becomes (3, 0).
    const Vector2 d = p - Center;
    // Into the core's frame.
    const float lx = d.x * Cos + d.y * Sin;
    const float ly = d.y * Cos - d.x * Sin;
    // Clamping at 0 leaves only the part beyond each side, so with half extents (2, 1) a local
    // point (5, 0) gives 3 and 0, hence 9.
    const float qx = std::max(std::fabs(lx) - HalfExtents.x, 0.0f);
    const float qy = std::max(std::fabs(ly) - HalfExtents.y, 0.0f);
    return qx * qx + qy * qy;
}

bool ColliderShape2D::ContainsPoint(Vector2 p) const { return CoreDistanceSquared(p) <= Radius * Radius; }

Collider2D::~Collider2D() {
    // The registry holds a raw pointer to this collider, so a slot still held here must be given
    // up before the memory goes.
    if (worldSlot_ >= 0)
        Physics2D::Unregister(*this);
}

// Two copies go stale: the shape cached here and the registry's, which ShapeChanged marks for
// re-reading by the next query.
void Collider2D::MarkShapeDirty() {
    shapeValid_ = false;
    if (worldSlot_ >= 0)
        Physics2D::ShapeChanged(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    MarkShapeDirty();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    // The geometry is unchanged, so the cached shape stays valid; only the registry's copy of the
    // flag needs refreshing.
    if (worldSlot_ >= 0)
        Physics2D::ShapeChanged(*this);
}

Rect Collider2D::Bounds() const {
    const ColliderShape2D& s = WorldShape();
    return {s.MinX, s.MinY, s.MaxX - s.MinX, s.MaxY - s.MinY};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return IsActiveAndEnabled() && WorldShape().ContainsPoint(point);
}

const ColliderShape2D& Collider2D::WorldShape() const {
    const Transform* t = GetTransform();
    // The pointer is compared as well as the version, since a replacement Transform could carry
    // the same version number.
    if (!shapeValid_ || t != shapeTransform_ || t->Version() != shapeVersion_)
        RefreshShape(*t);
    return shape_;
}

void Collider2D::RefreshShape(const Transform& t) const {
    const Matrix4x4& m = t.LocalToWorldMatrix();
    const Vector3 position{m.At(0, 3), m.At(1, 3), m.At(2, 3)};
    const Vector3 scale = t.LossyScale();
    // The rotation about z: where the local x axis points in the xy plane,
    // read from the world matrix (whose x column is that axis times the x
    // scale, so a mirrored x flips it back).
    float ax = m.At(0, 0), ay = m.At(1, 0);
    if (scale.x < 0) {
        ax = -ax;
        ay = -ay;
    }
    const float length = std::sqrt(ax * ax + ay * ay);
    // An x scale of 0 leaves no direction to read, so the shape falls back to unrotated instead of
    // dividing by zero.
    const float c = length > 1e-12f ? ax / length : 1.0f;
    const float s = length > 1e-12f ? ay / length : 0.0f;

    // The signed scale moves the offset to the other side under mirroring, while the extents below
    // use absolute values to stay non-negative.
    const Vector2 scaledOffset{offset_.x * scale.x, offset_.y * scale.y};
    const Vector2 half = LocalHalfExtents();
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);

    ColliderShape2D& shape = shape_;
    shape.Center = {position.x + scaledOffset.x * c - scaledOffset.y * s,
                    position.y + scaledOffset.x * s + scaledOffset.y * c};
    shape.Cos = c;
    shape.Sin = s;
    shape.HalfExtents = {half.x * sx, half.y * sy};
    shape.Radius = LocalRadius() * std::max(sx, sy);
    shape.Z = position.z;
    // Half extents (2, 1) turned by 90 degrees give ex = 1 and ey = 2, plus Radius on both.
    const float ex = std::fabs(c) * shape.HalfExtents.x + std::fabs(s) * shape.HalfExtents.y + shape.Radius;
    const float ey = std::fabs(s) * shape.HalfExtents.x + std::fabs(c) * shape.HalfExtents.y + shape.Radius;
    shape.MinX = shape.Center.x - ex;
    shape.MaxX = shape.Center.x + ex;
    shape.MinY = shape.Center.y - ey;
    shape.MaxY = shape.Center.y + ey;

    shapeTransform_ = &t;
    shapeVersion_ = t.Version();
    shapeValid_ = true;
}

// Registering appends to the list, so re-enabling puts the collider last among those of equal z.
void Collider2D::OnEnable() { Physics2D::Register(*this); }

void Collider2D::OnDisable() { Physics2D::Unregister(*this); }

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = {NonNegative(size.x), NonNegative(size.y)};
    MarkShapeDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = NonNegative(radius);
    MarkShapeDirty();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = NonNegative(radius);
    MarkShapeDirty();
}

} // namespace Engine
