// Engine::Physics2D: overlap queries against the enabled 2D colliders.
#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace Engine {

class Collider2D;
struct Physics2DScan;

// Queries over every Collider2D that is enabled on an active object. A
// layer mask selects objects by GameObject::Layer (bit 1 << layer; layers
// outside 0..31 never match). Results come in order of increasing world z,
// colliders at equal z in the order they were enabled; the non-allocating
// forms keep the first results that fit. Borders count as overlapping.
// A point query tests the bounds of the colliders listed in its cell of a
// uniform grid, rebuilt only when placements changed (one read of
// Transform::GlobalVersion() tells that nothing moved); an area query tests
// the bounds of every registered collider. Both then test the exact shape of
// those near them. Main thread only.
class Physics2D {
public:
    static constexpr int AllLayers = -1;

    // Colliders containing the point.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // The first of them, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // Writes up to results.size() of them; returns how many were written.
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask = AllLayers);

    // Colliders overlapping a circle (negative radii count as 0).
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = AllLayers);
    static int OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     int layerMask = AllLayers);

    // Colliders overlapping a box of size, turned by angleDegrees
    // anticlockwise about its centre (negative sizes count as 0).
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                  int layerMask = AllLayers);
    static int OverlapBoxNonAlloc(Vector2 center, Vector2 size, float angleDegrees,
                                  std::span<Collider2D*> results, int layerMask = AllLayers);

    // Whether trigger colliders are found; on by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // When on (the default), every query first brings the colliders'
    // placements up to date, which reads each collider's Transform once.
    // When off, placements are brought up to date by the first query of each
    // frame and after SyncTransforms, so a transform moved later in the same
    // frame is found at its old place until then; colliders enabled or
    // changed (size, offset, radius) are always current. For callers that
    // run many queries in a frame without moving anything in between.
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool autoSync);
    // Makes the next query bring placements up to date.
    static void SyncTransforms();

    // Colliders the queries look at now.
    static int ColliderCount();

private:
    friend class Collider2D;
    friend struct Physics2DScan;
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
    // A registered collider's settings (shape, offset, trigger) changed.
    static void ShapeChanged(const Collider2D& collider);
    // Drops the holes disabled colliders left in the list.
    static void Compact();
    // The world depth the queries see for a registered collider.
    static float SeenZ(const Collider2D& collider);
};

} // namespace Engine
