// Bounds arithmetic.
#include "engine/render/RenderTypes.h"

#include <cmath>

namespace Engine {

// Stores half the size, unlike the constructor, which takes the full size. From (0, 0, 0) to (4,
// 2, 2) gives centre (2, 1, 1) and extents (2, 1, 1).
Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

void Bounds::Encapsulate(Vector3 p) {
    const Vector3 lo = Min(), hi = Max();
    *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap when they do so on all three axes. Touching counts: centres 3 apart with extents 1
// and 2 still intersect.
bool Bounds::Intersects(const Bounds& o) const {
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
}

// Translation moves only the centre. Turning a box of extents (1, 1, 1) by 45 degrees about z
// gives about (1.41, 1.41, 1), so repeated transforms can grow it.
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Bounds out;
    out.center = m.MultiplyPoint3x4(center);
    // Each output extent is the sum of the input extents weighted by the matrix's absolute terms.
    const float e[3] = {extents.x, extents.y, extents.z};
    float r[3];
    for (int row = 0; row < 3; ++row)
        r[row] =
            std::fabs(m.At(row, 0)) * e[0] + std::fabs(m.At(row, 1)) * e[1] + std::fabs(m.At(row, 2)) * e[2];
    out.extents = {r[0], r[1], r[2]};
    return out;
}

} // namespace Engine
