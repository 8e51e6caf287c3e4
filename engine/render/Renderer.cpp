// Renderer registration, materials and sorting settings.
#include "engine/render/Renderer.h"

#include "engine/render/SortingLayer.h"

namespace Engine {

namespace {
std::vector<Renderer*>& Registered() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

// A second quad that starts at vertex 4 has its indices 0, 1, 2, 0, 2, 3 turned into 4, 5, 6, 4,
// 6, 7. The pending_ flag keeps a block from being shifted twice.
void GeometryWriter::Finish() {
    if (!pending_)
        return;
    for (std::size_t i = pendingIndex_; i < indices_.size(); ++i)
        indices_[i] += static_cast<std::uint32_t>(pendingVertex_);
    pending_ = false;
}

// The previous block is finished first, because its start positions are overwritten here. The
// returned pointers hold only until the next Allocate, whose resize can move both lists.
GeometryWriter::Block GeometryWriter::Allocate(int vertexCount, int indexCount) {
    Finish();
    const std::size_t v0 = vertices_.size(), i0 = indices_.size();
    pendingVertex_ = v0;
    pendingIndex_ = i0;
    pending_ = true;
    vertices_.resize(v0 + vertexCount);
    indices_.resize(i0 + indexCount);
    return {vertices_.data() + v0, indices_.data() + i0};
}

void GeometryWriter::Quad(const Vector3 (&c)[4], Vector4 uv, Color32 color) {
    auto b = Allocate(4, 6);
    b.vertices[0] = {c[0], color, {uv.x, uv.y}};
    b.vertices[1] = {c[1], color, {uv.x, uv.w}};
    b.vertices[2] = {c[2], color, {uv.z, uv.w}};
    b.vertices[3] = {c[3], color, {uv.z, uv.y}};
    static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        b.indices[i] = quad[i];
}

// Takes a still registered renderer out of the list, so All keeps no dangling pointer. In a
// destructor this call reaches Renderer::OnDisable, not an override in a derived class.
Renderer::~Renderer() {
    if (registryIndex_ >= 0)
        OnDisable();
}

const std::shared_ptr<Material>& Renderer::GetMaterial() {
    // With no material set nothing is copied and null is returned; a later call can still make the
    // copy.
    if (!ownMaterial_ && material_) {
        material_ = std::make_shared<Material>(*material_);
        material_->SetName(material_->Name() + " (Instance)");
        ownMaterial_ = true;
    }
    return material_;
}

std::string Renderer::SortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerId_);
}
void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayerId_ = SortingLayer::NameToID(name);
}

const std::vector<Renderer*>& Renderer::All() {
    return Registered();
}

void Renderer::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    if (material_)
        sink.Add(0, material_.get(), material_->MainTexture().get());
}

void Renderer::OnEnable() {
    if (registryIndex_ >= 0)
        return;
    auto& all = Registered();
    registryIndex_ = static_cast<int>(all.size());
    all.push_back(this);
}

// Fills the gap with the last entry instead of shifting the list: removing B from A, B, C, D
// leaves A, D, C, and D takes index 1. The own index is reset last, because a renderer that is
// itself the last entry has just had it written again.
void Renderer::OnDisable() {
    if (registryIndex_ < 0)
        return;
    auto& all = Registered();
    Renderer* last = all.back();
    all[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
    registryIndex_ = -1;
}

} // namespace Engine
