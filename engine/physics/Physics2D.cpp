// The registry of enabled 2D colliders and the overlap queries over it.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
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

// A uniform grid over the registered colliders' bounds, for point queries:
// each cell lists, in enabling order, the colliders whose bounds reach into
// it. Bounds beyond the grid are clamped into its border cells, so a point
// outside the grid finds what reaches it in the border cell it clamps to.
// Colliders with bounds that are not numbers are in no cell (no point lies
// inside them).
class PointGrid {
public:
    void Build(const std::vector<Bounds>& bounds) {
        cellStart_.clear();
        entries_.clear();
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        std::size_t finite = 0;
        for (const Bounds& b : bounds) {
            if (!(std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
                  std::isfinite(b.maxY)))
                continue;
            minX = std::min<double>(minX, b.minX);
            minY = std::min<double>(minY, b.minY);
            maxX = std::max<double>(maxX, b.maxX);
            maxY = std::max<double>(maxY, b.maxY);
            ++finite;
        }
        if (finite == 0) {
            minX = minY = 0;
            maxX = maxY = 1;
        }
        originX_ = static_cast<float>(minX);
        originY_ = static_cast<float>(minY);
        const double width = std::max(maxX - minX, 1e-3);
        const double height = std::max(maxY - minY, 1e-3);
        // About one cell per collider; coarser when large colliders would
        // be listed in too many cells.
        double cell = std::sqrt(width * height / static_cast<double>(std::max<std::size_t>(bounds.size(), 1)));
        const std::size_t budget = 16 * bounds.size() + 1024;
        for (;;) {
            Layout(width, height, cell);
            if (Fill(bounds, budget) || (columns_ == 1 && rows_ == 1))
                break;
            cell *= 2;
        }
    }

    // The colliders, by slot in increasing order, whose bounds may contain p
    // (a finite point).
    std::span<const std::int32_t> At(Vector2 p) const {
        const int cell = Row(p.y) * columns_ + Column(p.x);
        return {entries_.data() + cellStart_[cell], entries_.data() + cellStart_[cell + 1]};
    }

private:
    static constexpr int MaxSide = 1024;

    void Layout(double width, double height, double cell) {
        columns_ = static_cast<int>(std::clamp(std::ceil(width / cell), 1.0, double(MaxSide)));
        rows_ = static_cast<int>(std::clamp(std::ceil(height / cell), 1.0, double(MaxSide)));
        scaleX_ = static_cast<float>(columns_ / width);
        scaleY_ = static_cast<float>(rows_ / height);
    }

    // The cell index of coordinate v along one axis (monotonic in v, so a
    // point inside bounds maps between the cells of their two ends).
    static int Cell(float v, float origin, float scale, int count) {
        const float f = (v - origin) * scale;
        if (!(f > 0.0f))
            return 0;
        if (f >= static_cast<float>(count))
            return count - 1;
        return static_cast<int>(f);
    }
    int Column(float x) const { return Cell(x, originX_, scaleX_, columns_); }
    int Row(float y) const { return Cell(y, originY_, scaleY_, rows_); }

    // Lists every collider in its cells; false when that would take more than budget entries.
    bool Fill(const std::vector<Bounds>& bounds, std::size_t budget) {
        const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
        cellStart_.assign(cells + 1, 0);
        std::size_t total = 0;
        for (const Bounds& b : bounds) {
            if (std::isnan(b.minX) || std::isnan(b.minY) || std::isnan(b.maxX) || std::isnan(b.maxY))
                continue;
            const int x0 = Column(b.minX), x1 = Column(b.maxX), y0 = Row(b.minY), y1 = Row(b.maxY);
            if (x1 < x0 || y1 < y0)
                continue; // empty bounds contain no point
            total += static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
            if (total > budget)
                return false;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    ++cellStart_[static_cast<std::size_t>(y * columns_ + x) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c)
            cellStart_[c + 1] += cellStart_[c];
        entries_.resize(total);
        std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const Bounds& b = bounds[i];
            if (std::isnan(b.minX) || std::isnan(b.minY) || std::isnan(b.maxX) || std::isnan(b.maxY))
                continue;
            const int x0 = Column(b.minX), x1 = Column(b.maxX), y0 = Row(b.minY), y1 = Row(b.maxY);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    entries_[next[static_cast<std::size_t>(y * columns_ + x)]++] = static_cast<std::int32_t>(i);
        }
        return true;
    }

    float originX_ = 0, originY_ = 0, scaleX_ = 1, scaleY_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::int32_t> entries_;
};

// The registered colliders, in enabling order, as parallel lists: the
// bounds alone are scanned for area queries, a grid over them serves point
// queries; the shapes (the placement the queries see) and the rest are read
// for colliders near the query and when placements change. Holes are
// compacted away by the next query.
struct World {
    std::vector<Bounds> bounds;
    std::vector<ColliderShape2D> shapes;
    std::vector<Source> sources;
    PointGrid grid;
    // The grid no longer matches the bounds.
    bool gridStale = true;
    // Some source's bounds are stale (a collider enabled or changed).
    bool staleSources = false;
    // Transform::GlobalVersion() when the bounds were last brought up to date.
    std::uint64_t syncedTransforms = 0;
    bool everSynced = false;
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
        // Nothing moved and nothing changed since the last sync: the bounds are current.
        const std::uint64_t transforms = Transform::GlobalVersion();
        if (w.everSynced && !w.staleSources && transforms == w.syncedTransforms)
            return;
        w.everSynced = true;
        w.staleSources = false;
        w.syncedTransforms = transforms;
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
                w.gridStale = true;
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
        const auto test = [&](std::size_t i) {
            if (!area.BoundsOverlap(w.bounds[i]))
                return;
            const Source& src = w.sources[i];
            if ((src.isTrigger && !w.hitTriggers) || !LayerMatches(src.gameObject->Layer(), layerMask))
                return;
            const ColliderShape2D& shape = w.shapes[i];
            if (area.Overlaps(shape))
                visit(src.collider, shape.Z);
        };
        if constexpr (std::is_same_v<Area, PointArea>) {
            // Points at infinity (or not numbers) are left to the scan below.
            if (std::isfinite(area.p.x) && std::isfinite(area.p.y)) {
                if (w.gridStale) {
                    w.grid.Build(w.bounds);
                    w.gridStale = false;
                }
                for (const std::int32_t i : w.grid.At(area.p))
                    test(static_cast<std::size_t>(i));
                return;
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            test(i);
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
    w.gridStale = true;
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
    w.staleSources = true;
    w.gridStale = true;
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
    w.staleSources = true;
}

} // namespace Engine
