// Vertex2D and Vertex2D_Dissolve: the plain vertex records of 2-D strips and the GPU layout of the
// dissolving one, with the mesh fills the ripple uses.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <array>
#include <span>
#include <vector>

namespace GraphicComponents {

struct Vertex2D {
    Engine::Vector3 position;
    Engine::Color color;
    Engine::Vector2 texCoord;

    Vertex2D() = default;
    Vertex2D(Engine::Vector3 position, Engine::Vector2 texCoord, Engine::Color color)
        : position(position), color(color), texCoord(texCoord) {}

    // Positions, colours, the strip's triangles (i, i + 1, i + 2) and UV channel 0.
    static void SetVertices(Engine::Mesh& mesh, const std::vector<Vertex2D>& vertices);
};

struct Vertex2D_Dissolve {
    // 40 bytes: position (3 floats), colour (4 floats), texture coordinate (3 floats, the third
    // carrying the dissolve value).
    struct Vertex_Dissolve {
        Engine::Vector3 pos;
        Engine::Color color;
        Engine::Vector3 texcoord;
    };
    static_assert(sizeof(Vertex_Dissolve) == 40);

    Vertex_Dissolve vertexData{};

    Vertex2D_Dissolve() = default;
    Vertex2D_Dissolve(Engine::Vector3 position, Engine::Vector2 texCoord, Engine::Color color, float dissolve)
        : vertexData{position, color, {texCoord.x, texCoord.y, dissolve}} {}

    static const std::array<Engine::VertexAttributeDescriptor, 3> vertexAttributeDescriptors;
    // The whole array as a strip of 3n − 6 unsigned 32-bit indices; needs at least two vertices
    // (std::invalid_argument).
    static void SetVertices(Engine::Mesh& mesh, std::span<const Vertex_Dissolve> vertices);
};

} // namespace GraphicComponents
