// The registry of enabled 2D colliders and the overlap queries over it.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Engine {

namespace {

// World bounds of one registered collider.
struct Bounds {
    float minX, minY, maxX, maxY;
};

// Where a registered collider's bounds came from.
struct Source {
    // The transform and version the bounds were taken from; a null transform
    // means the bounds are stale.
    const Transform* transform;
    std::uint64_t version;
    const GameObject* gameObject;
    Collider2D* collider; // null: a hole left by a disabled collider
    bool isTrigger;
};

// The registered colliders, in enabling order, as parallel lists: the
// bounds alone are scanned for every query; the shapes (the placement the
// queries see) and the rest are read for colliders near the query and when
// placements change. Holes are compacted away by the next query.
struct World {
    std::vector<Bounds> bounds;
    std::vector<ColliderShape2D> shapes;
    std::vector<Source> sources;
    bool hasHoles = false;
    int count = 0;
    bool hitTriggers = true;
    bool autoSync = true;
    // Without auto-sync: placements are current for this frame unless a sync was asked for.
    bool syncPending = true;
    std::int64_t syncedFrame = -1;
};

World& TheWorld() {
    static World world;
    return world;
}

bool LayerMatches(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

// A query area: its world bounds and the exact test against a shape.
struct PointArea {
    Vector2 p;
    // Non-short-circuit tests: most colliders fail them, unpredictably.
    bool BoundsOverlap(const Bounds& b) const {
        return (p.x >= b.minX) & (p.x <= b.maxX) & (p.y >= b.minY) & (p.y <= b.maxY);
    }
    bool Overlaps(const ColliderShape2D& s) const { return s.ContainsPoint(p); }
};

struct CircleArea {
    Vector2 c;
    float r;
    bool BoundsOverlap(const Bounds& b) const {
        return (c.x + r >= b.minX) & (c.x - r <= b.maxX) & (c.y + r >= b.minY) & (c.y - r <= b.maxY);
    }
    bool Overlaps(const ColliderShape2D& s) const {
        const float reach = s.Radius + r;
        return s.CoreDistanceSquared(c) <= reach * reach;
    }
};

struct BoxArea {
    ColliderShape2D box; // Radius 0

    bool BoundsOverlap(const Bounds& b) const {
        return (box.MaxX >= b.minX) & (box.MinX <= b.maxX) & (box.MaxY >= b.minY) & (box.MinY <= b.maxY);
    }

    // Projected half length of a rectangle onto a unit axis.
    static float Reach(const ColliderShape2D& r, Vector2 axis) {
        return r.HalfExtents.x * std::fabs(r.Cos * axis.x + r.Sin * axis.y) +
               r.HalfExtents.y * std::fabs(-r.Sin * axis.x + r.Cos * axis.y);
    }

    // Separating-axis test of the two rectangle cores.
    static bool CoresIntersect(const ColliderShape2D& a, const ColliderShape2D& b) {
        const Vector2 axes[4] = {{a.Cos, a.Sin}, {-a.Sin, a.Cos}, {b.Cos, b.Sin}, {-b.Sin, b.Cos}};
        const Vector2 d = b.Center - a.Center;
        for (const Vector2& axis : axes)
            if (std::fabs(Vector2::Dot(d, axis)) > Reach(a, axis) + Reach(b, axis))
                return false;
        return true;
    }

    static void Corners(const ColliderShape2D& r, Vector2 (&out)[4]) {
        const Vector2 ux{r.Cos * r.HalfExtents.x, r.Sin * r.HalfExtents.x};
        const Vector2 uy{-r.Sin * r.HalfExtents.y, r.Cos * r.HalfExtents.y};
        out[0] = r.Center + ux + uy;
        out[1] = r.Center + ux - uy;
        out[2] = r.Center - ux + uy;
        out[3] = r.Center - ux - uy;
    }

    bool Overlaps(const ColliderShape2D& s) const {
        if (CoresIntersect(s, box))
            return true;
        if (s.Radius <= 0.0f)
            return false;
        // Apart, two rectangles are nearest at a corner of one of them, so
        // the rounded shape reaches the box when some corner lies within its
        // radius of the other rectangle.
        const float r2 = s.Radius * s.Radius;
        Vector2 corners[4];
        Corners(s, corners);
        for (const Vector2& p : corners)
            if (box.CoreDistanceSquared(p) <= r2)
                return true;
        Corners(box, corners);
        for (const Vector2& p : corners)
            if (s.CoreDistanceSquared(p) <= r2)
                return true;
        return false;
    }
};

} // namespace

// Visits, in enabling order, every collider overlapping the area.
struct Physics2DScan {
    // Brings the bounds of colliders whose placement changed up to date. The
    // transform is read through the object each time: it is replaced when the
    // object becomes a UI object.
    static void Sync(World& w) {
        for (std::size_t i = 0; i < w.sources.size(); ++i) {
            Source& src = w.sources[i];
            const Transform* t = src.gameObject->GetTransform();
            if (t != src.transform || t->Version() != src.version) {
                const ColliderShape2D& shape = src.collider->WorldShape();
                w.shapes[i] = shape;
                src.isTrigger = src.collider->IsTrigger();
                w.bounds[i] = {shape.MinX, shape.MinY, shape.MaxX, shape.MaxY};
                src.transform = t;
                src.version = t->Version();
            }
        }
    }

    template <typename Area, typename Visit>
    static void Run(const Area& area, int layerMask, Visit&& visit) {
        Physics2D::Compact();
        World& w = TheWorld();
        const std::size_t n = w.sources.size();
        if (w.autoSync || w.syncPending || w.syncedFrame != Time::FrameCount()) {
            Sync(w);
            w.syncPending = false;
            w.syncedFrame = Time::FrameCount();
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!area.BoundsOverlap(w.bounds[i]))
                continue;
            const Source& src = w.sources[i];
            if ((src.isTrigger && !w.hitTriggers) || !LayerMatches(src.gameObject->Layer(), layerMask))
                continue;
            const ColliderShape2D& shape = w.shapes[i];
            if (area.Overlaps(shape))
                visit(src.collider, shape.Z);
        }
    }

    template <typename Area>
    static std::vector<Collider2D*> All(const Area& area, int layerMask) {
        std::vector<std::pair<float, Collider2D*>> found;
        Run(area, layerMask, [&](Collider2D* c, float z) { found.emplace_back(z, c); });
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Collider2D*> out;
        out.reserve(found.size());
        for (const auto& f : found)
            out.push_back(f.second);
        return out;
    }

    template <typename Area>
    static int NonAlloc(const Area& area, int layerMask, std::span<Collider2D*> results) {
        const std::size_t capacity = results.size();
        std::size_t n = 0;
        if (capacity == 0)
            return 0;
        Run(area, layerMask, [&](Collider2D* c, float z) {
            // Insert after every result of lower or equal z; when full, the
            // result of highest z falls out.
            std::size_t at = n;
            while (at > 0 && Physics2D::SeenZ(*results[at - 1]) > z)
                --at;
            if (at == capacity)
                return;
            const std::size_t last = n < capacity ? n : capacity - 1;
            for (std::size_t i = last; i > at; --i)
                results[i] = results[i - 1];
            results[at] = c;
            if (n < capacity)
                ++n;
        });
        return static_cast<int>(n);
    }
};

namespace {

BoxArea MakeBox(Vector2 center, Vector2 size, float angleDegrees) {
    BoxArea a;
    const float radians = angleDegrees * Mathf::Deg2Rad;
    a.box.Center = center;
    a.box.Cos = std::cos(radians);
    a.box.Sin = std::sin(radians);
    a.box.HalfExtents = {std::max(size.x, 0.0f) * 0.5f, std::max(size.y, 0.0f) * 0.5f};
    const float ex = std::fabs(a.box.Cos) * a.box.HalfExtents.x + std::fabs(a.box.Sin) * a.box.HalfExtents.y;
    const float ey = std::fabs(a.box.Sin) * a.box.HalfExtents.x + std::fabs(a.box.Cos) * a.box.HalfExtents.y;
    a.box.MinX = center.x - ex;
    a.box.MaxX = center.x + ex;
    a.box.MinY = center.y - ey;
    a.box.MaxY = center.y + ey;
    return a;
}

} // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return Physics2DScan::All(PointArea{point}, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* first = nullptr;
    return OverlapPointNonAlloc(point, std::span<Collider2D*>(&first, 1), layerMask) > 0 ? first : nullptr;
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    return Physics2DScan::NonAlloc(PointArea{point}, layerMask, results);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    return Physics2DScan::All(CircleArea{center, std::max(radius, 0.0f)}, layerMask);
}

int Physics2D::OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
    return Physics2DScan::NonAlloc(CircleArea{center, std::max(radius, 0.0f)}, layerMask, results);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                  int layerMask) {
    return Physics2DScan::All(MakeBox(center, size, angleDegrees), layerMask);
}

int Physics2D::OverlapBoxNonAlloc(Vector2 center, Vector2 size, float angleDegrees,
                                  std::span<Collider2D*> results, int layerMask) {
    return Physics2DScan::NonAlloc(MakeBox(center, size, angleDegrees), layerMask, results);
}

bool Physics2D::AutoSyncTransforms() { return TheWorld().autoSync; }
void Physics2D::SetAutoSyncTransforms(bool autoSync) { TheWorld().autoSync = autoSync; }
void Physics2D::SyncTransforms() { TheWorld().syncPending = true; }
bool Physics2D::QueriesHitTriggers() { return TheWorld().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { TheWorld().hitTriggers = hit; }
int Physics2D::ColliderCount() { return TheWorld().count; }

void Physics2D::Compact() {
    World& w = TheWorld();
    if (!w.hasHoles)
        return;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < w.sources.size(); ++i) {
        if (!w.sources[i].collider)
            continue;
        w.sources[keep] = w.sources[i];
        w.bounds[keep] = w.bounds[i];
        w.shapes[keep] = w.shapes[i];
        w.sources[keep].collider->worldSlot_ = static_cast<std::int32_t>(keep);
        ++keep;
    }
    w.sources.resize(keep);
    w.bounds.resize(keep);
    w.shapes.resize(keep);
    w.hasHoles = false;
}

void Physics2D::Register(Collider2D& collider) {
    World& w = TheWorld();
    if (collider.worldSlot_ >= 0)
        return;
    collider.worldSlot_ = static_cast<std::int32_t>(w.sources.size());
    w.sources.push_back(Source{nullptr, 0, collider.GetGameObject(), &collider, collider.IsTrigger()});
    w.bounds.push_back(Bounds{0, 0, 0, 0});
    w.shapes.emplace_back();
    w.syncPending = true;
    ++w.count;
}

void Physics2D::Unregister(Collider2D& collider) {
    World& w = TheWorld();
    if (collider.worldSlot_ < 0)
        return;
    w.sources[static_cast<std::size_t>(collider.worldSlot_)].collider = nullptr;
    collider.worldSlot_ = -1;
    w.hasHoles = true;
    --w.count;
}

float Physics2D::SeenZ(const Collider2D& collider) {
    return TheWorld().shapes[static_cast<std::size_t>(collider.worldSlot_)].Z;
}

void Physics2D::ShapeChanged(const Collider2D& collider) {
    World& w = TheWorld();
    w.sources[static_cast<std::size_t>(collider.worldSlot_)].transform = nullptr;
    w.syncPending = true;
}

} // namespace Engine
