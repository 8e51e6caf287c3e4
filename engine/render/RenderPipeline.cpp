// Camera rendering: culling, sorting, batching and post-processing.
#include "engine/render/RenderPipeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// A point p is on the inner side when Dot(n, p) + d >= 0. FrustumPlanes does not normalise n, so
// only the sign of that sum has a meaning, not its size as a distance.
struct Plane {
    Vector3 n;
    float d;
};

// The six planes of a view-projection matrix, normals pointing inwards.
void FrustumPlanes(const Matrix4x4& vp, Plane (&out)[6]) {
    auto row = [&](int r) { return Vector4(vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is in view when its clip coordinates lie between -w and w; x >= -w, for example,
    // becomes (r3 + r0) · p >= 0. For an identity matrix the first plane is n = (1, 0, 0), d = 1,
    // which holds for x >= -1.
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
        out[i] = {{p[i].x, p[i].y, p[i].z}, p[i].w};
}

// Tests the box by its corner furthest along each normal; reach is how far the extents stretch
// that way. With n = (1, 0, 0), d = 1 and an x extent of 1, a centre at x = -1.5 gives 0.5 and
// stays, one at -2.5 gives -0.5 and is culled. The test errs towards drawing: a box just outside a
// corner of the frustum can still pass all six planes.
bool Visible(const Plane (&planes)[6], const Bounds& b) {
    for (const Plane& pl : planes) {
        const float reach = std::fabs(pl.n.x) * b.extents.x + std::fabs(pl.n.y) * b.extents.y +
                            std::fabs(pl.n.z) * b.extents.z;
        if (Vector3::Dot(pl.n, b.center) + pl.d + reach < 0)
            return false;
    }
    return true;
}

// Real time for measuring ourselves, whatever clock the frame loop uses.
std::int64_t RealNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Floats as unsigned numbers in the same order.
std::uint32_t OrderedBits(float f) {
    // Positive floats already compare like their bits, so setting the top bit only lifts them
    // above the negatives. The bits of negative floats grow as the value falls, so they are all
    // flipped: -2 becomes 0x3FFFFFFF, -1 becomes 0x407FFFFF and 1 becomes 0xBF800000.
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
// Maps a signed number to an unsigned field of the given width, keeping the order. At 16 bits -1
// gives 32767 and 0 gives 32768; 40000 is clamped to 32767 and gives 65535, so it cannot spill
// into the neighbouring field of a key.
std::uint64_t Biased(int v, int bits) {
    const std::int64_t half = std::int64_t{1} << (bits - 1);
    const std::int64_t clamped = std::clamp<std::int64_t>(v, -half, half - 1);
    return static_cast<std::uint64_t>(clamped + half);
}

// A quad over the whole viewport, corners in clip space (the identity matrices of full-screen
// passes leave them where they are).
std::span<const SpriteVertex> FullScreenQuad() {
    // Static because the returned span only points at the array.
    static const SpriteVertex quad[4] = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}},
                                         {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}},
                                         {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}},
                                         {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}}};
    return quad;
}
std::span<const std::uint32_t> FullScreenQuadIndices() {
    static const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    return indices;
}

} // namespace

// Turns what one renderer reports from CollectDrawItems into entries of the pipeline's items_ and
// order_. Collect makes one for each visible renderer, so all parts of a renderer share the depth
// of its bounds' centre.
class RenderPipeline::Sink final : public DrawItemSink {
public:
    Sink(RenderPipeline& pipeline, Renderer& renderer, const RenderContext& context, Vector3 center)
        : pipeline_(pipeline), renderer_(renderer), context_(context), center_(center) {}
    void Add(int part, const Material* material, const Texture* texture) override {
        // Items that cannot be drawn are dropped here, so BuildBatches and Submit never meet a
        // null material.
        if (!material || !material->GetShader())
            return;
        DrawItem item;
        item.renderer = &renderer_;
        item.material = material;
        item.texture = texture;
        item.part = part;
        item.mesh = renderer_.DrawnMesh(part) != nullptr;
        // This is the distance along the view direction, not the straight line to the camera. It
        // is negative for a centre behind the camera, which OrderedBits still puts in order.
        const float depth = Vector3::Dot(center_ - context_.cameraPosition, context_.cameraForward);
        // The key stores the current size of items_ as the item's index, so it must be made before
        // the item is pushed.
        pipeline_.order_.push_back(MakeKey(
            material->RenderQueue(), SortingLayer::GetLayerValueFromID(renderer_.SortingLayerID()),
            renderer_.SortingOrder(), depth, material->InstanceId(), texture ? texture->InstanceId() : 0,
            renderer_.InstanceId(), part, static_cast<std::uint32_t>(pipeline_.items_.size())));
        pipeline_.items_.push_back(item);
    }

private:
    RenderPipeline& pipeline_;
    Renderer& renderer_;
    const RenderContext& context_;
    Vector3 center_;
};

// The drawing order as three words: opaque queues front to back (grouped by material first),
// transparent ones by layer value, order and distance back to front; ties go by material, texture
// and creation, so equal items sit together and batch, and the order never depends on the sort.
RenderPipeline::SortKey RenderPipeline::MakeKey(int queue, int layerValue, int order, float depth,
                                                std::int64_t material, std::int64_t texture,
                                                std::int64_t sequence, int part, std::uint32_t item) {
    const auto low32 = [](std::int64_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
    };
    RenderPipeline::SortKey key;
    key.item = item;
    // The first word of an opaque item holds nothing but the queue, so sorting layer and sorting
    // order have no effect below FirstTransparent.
    if (queue < RenderQueue::FirstTransparent) {
        key.first = Biased(queue, 16) << 48;
        key.second = (low32(material) << 32) | OrderedBits(depth);
    } else {
        // Queue 3000 with layer value 0 and order 0 packs to 0x8BB8800080000000. Inverting the
        // depth bits reverses their order, so an item at depth 10 gets a smaller second word than
        // one at depth 5 and is drawn first.
        key.first = (Biased(queue, 16) << 48) | (Biased(layerValue, 16) << 32) | Biased(order, 32);
        key.second = (static_cast<std::uint64_t>(~OrderedBits(depth)) << 32) | low32(material);
    }
    // The sequence keeps 24 bits and the part 8, so part 256 looks like part 0 here. Keys that
    // still tie are told apart by their item index in BuildBatches.
    key.third = (low32(texture) << 32) | ((low32(sequence) & 0xFFFFFFull) << 8) |
                static_cast<std::uint64_t>(part & 0xFF);
    return key;
}

RenderPipeline& RenderPipeline::Instance() {
    static RenderPipeline pipeline;
    return pipeline;
}

// Counts gather in current_ while the cameras draw and move to last_ at the end, so LastFrameStats
// never shows a half-drawn frame.
void RenderPipeline::RenderFrame(GraphicsDevice& device) {
    device.BeginFrame();
    Camera::AllCameras(cameras_);
    for (Camera* camera : cameras_)
        RenderCamera(*camera, device);
    RenderTexture::CollectTemporaries();
    last_ = current_;
    current_ = {};
}

// Refills items_ and order_ for one camera. The renderers' own methods run while the registry is
// being walked, so they must not enable, disable or destroy a renderer.
void RenderPipeline::Collect(Camera& camera, const RenderContext& context) {
    items_.clear();
    order_.clear();
    const Matrix4x4 vp = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    Plane planes[6];
    FrustumPlanes(vp, planes);
    const std::uint32_t mask = camera.CullingMask();
    for (Renderer* r : Renderer::All()) {
        const int layer = r->GetGameObject()->Layer();
        // A layer outside 0 to 31 has no bit in the mask and skips the test, which also keeps the
        // shift in range. With mask 0b101 a renderer on layer 1 is left out and counts as neither
        // visible nor culled.
        if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u))
            continue;
        const Bounds bounds = r->WorldBounds();
        if (!Visible(planes, bounds)) {
            ++current_.renderersCulled;
            continue;
        }
        ++current_.renderersVisible;
        Sink sink(*this, *r, context, bounds.center);
        r->CollectDrawItems(sink, context);
    }
}

// Sorts the keys, then walks them once, writing batched geometry into one shared list and
// recording each draw as an index range of it. Only neighbours in sorted order are merged, since
// joining items further apart would change what covers what. Four quads of one material with
// textures A, A, B, A give three batches, starting at indices 0, 12 and 18.
void RenderPipeline::BuildBatches(const RenderContext& context) {
    std::sort(order_.begin(), order_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        if (a.third != b.third)
            return a.third < b.third;
        return a.item < b.item;
    });

    batches_.clear();
    vertices_.clear();
    indices_.clear();
    GeometryWriter writer(vertices_, indices_);
    for (const SortKey& key : order_) {
        const DrawItem& item = items_[key.item];
        // A mesh draw ends the current run, so geometry after it starts a new batch even with the
        // same material and texture.
        if (item.mesh) {
            batches_.push_back(
                {item.material, item.texture, item.renderer, item.renderer->DrawnMesh(item.part), 0, 0});
            continue;
        }
        const std::size_t i0 = indices_.size();
        item.renderer->WriteGeometry(item.part, writer, context);
        writer.Finish(); // every block's indices onto the whole vertex list
        const std::size_t written = indices_.size() - i0;
        // An item that wrote no indices makes no batch and does not split a run that its
        // neighbours can share.
        if (written == 0)
            continue;
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && !last->mesh && last->material == item.material && last->texture == item.texture) {
            // Raising the count is enough, because the new indices directly follow those of the
            // last batch.
            last->indexCount += static_cast<std::uint32_t>(written);
        } else {
            batches_.push_back({item.material, item.texture, nullptr, nullptr, static_cast<std::uint32_t>(i0),
                                static_cast<std::uint32_t>(written)});
        }
    }
}

// Uploads the camera's geometry once, then draws ranges of it in sorted order. A batch can hold
// several renderers, so only mesh draws are given an object matrix.
void RenderPipeline::Submit(GraphicsDevice& device) {
    if (!vertices_.empty())
        device.SetStream(vertices_, indices_);
    current_.vertices += static_cast<int>(vertices_.size());
    for (const Batch& b : batches_) {
        DrawParams params;
        params.material = b.material;
        params.mainTexture = b.texture;
        if (b.mesh) {
            params.objectToWorld = b.meshRenderer->GetTransform()->LocalToWorldMatrix();
            device.DrawMesh(params, *b.mesh);
            ++current_.meshDraws;
            current_.vertices += b.mesh->VertexCount();
        } else {
            device.DrawStream(params, b.firstIndex, b.indexCount);
            ++current_.batches;
        }
    }
}

// Without full-screen steps the scene goes straight into the camera's target; with them it goes
// into a temporary image, which the steps carry to the target. Geometry is built before the render
// target is set, and the item, batch and vertex lists are no longer needed once image effects run,
// so an effect can draw another camera through this same pipeline.
void RenderPipeline::RenderCamera(Camera& camera, GraphicsDevice& device) {
    ++current_.cameras;
    // Handlers run before the camera's effects, target and transform are read, so their changes
    // count in this frame. The clock starts after them, which keeps their time out of the
    // statistics.
    camera.PreCull().Invoke(camera);
    const std::int64_t prepareStart = RealNow();

    // Full-screen steps: the chain's passes, then the image effects on the camera's object.
    PostProcessChain& chain = camera.PostProcessing();
    int steps = chain.ActiveCount();
    // This camera's effects sit at the end of effects_ (a camera drawn from inside an effect puts
    // its own after them and takes them off again).
    const std::size_t firstEffect = effects_.size();
    for (const auto& c : camera.GetGameObject()->Components())
        if (auto* effect = dynamic_cast<ImageEffect*>(c.get());
            effect && effect->IsActiveAndEnabled() && effect->WantsImage())
            effects_.push_back(effect);
    // Screen filters first, then the post-processing stack; component order within each.
    std::stable_sort(effects_.begin() + static_cast<std::ptrdiff_t>(firstEffect), effects_.end(),
                     [](const ImageEffect* a, const ImageEffect* b) {
                         return a->ImageEffectOrder() < b->ImageEffectOrder();
                     });
    // The range is kept as indices, because a camera drawn from inside an effect can make effects_
    // reallocate and would leave iterators dangling.
    const std::size_t effectEnd = effects_.size();
    steps += static_cast<int>(effectEnd - firstEffect);

    RenderTexture* finalTarget = camera.TargetTexture().get();
    const RectInt pixelRect = camera.PixelRect();
    RenderTexture* drawTarget = finalTarget;
    RectInt viewport = pixelRect;
    RenderTexture* temporary = nullptr;
    if (steps > 0) {
        // The temporary is only as large as the camera's rectangle, so the scene is drawn at its
        // origin. A pixelRect of {100, 50, 640, 360} gives the viewport {0, 0, 640, 360}; the last
        // step then places the image at 100, 50.
        temporary = RenderTexture::GetTemporary(pixelRect.width, pixelRect.height, 24);
        drawTarget = temporary;
        viewport = {0, 0, pixelRect.width, pixelRect.height};
    }

    const Transform* t = camera.GetTransform();
    RenderContext context;
    context.camera = &camera;
    context.cameraPosition = t->Position();
    context.cameraForward = t->Forward();
    context.cameraRight = t->Right();
    context.cameraUp = t->Up();
    Collect(camera, context);
    BuildBatches(context);
    const std::int64_t submitStart = RealNow();
    current_.prepareNanoseconds += submitStart - prepareStart;

    device.SetRenderTarget(drawTarget);
    device.SetViewport(viewport);
    switch (camera.ClearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        device.Clear(true, true, camera.BackgroundColor());
        break;
    case CameraClearFlags::Depth:
        // A temporary image starts empty: there is nothing of earlier cameras in it to draw over.
        device.Clear(temporary != nullptr, true, Color::Clear());
        break;
    // The earlier picture is kept only when drawing straight into the target. A temporary does not
    // contain that picture, so it is cleared.
    case CameraClearFlags::Nothing:
        if (temporary)
            device.Clear(true, true, Color::Clear());
        break;
    }
    FrameUniforms uniforms;
    uniforms.view = camera.WorldToCameraMatrix();
    uniforms.projection = camera.ProjectionMatrix();
    uniforms.cameraPosition = context.cameraPosition;
    const float time = Time::TimeSinceStartup();
    uniforms.time = {time / 20, time, time * 2, time * 3};
    const float w = static_cast<float>(pixelRect.width), h = static_cast<float>(pixelRect.height);
    // A camera of 800 by 600 pixels gets (800, 600, 1.00125, 1.00167).
    uniforms.screenParams = {w, h, 1 + 1 / w, 1 + 1 / h};
    if (const Light* light = Light::ForCamera(camera)) {
        // The direction points from the surface to the light, so a light shining along (0, -1, 0)
        // gives (0, 1, 0). Intensity scales only red, green and blue. Without a light both fields
        // keep their defaults.
        const Vector3 towards = (light->GetTransform()->Forward() * -1.0f).Normalized();
        const Color c = light->Color();
        const float i = light->Intensity();
        uniforms.lightDirection = {towards.x, towards.y, towards.z, 1};
        uniforms.lightColor = {c.r * i, c.g * i, c.b * i, c.a};
    }
    const Color ambient = RenderSettings::AmbientLight();
    uniforms.ambientColor = {ambient.r, ambient.g, ambient.b, ambient.a};
    // The sky is drawn before the scene so that the scene covers it. It replaces the device's
    // stream and uniforms, so the camera's uniforms are set and Submit uploads its geometry only
    // afterwards.
    if (camera.ClearFlags() == CameraClearFlags::Skybox && RenderSettings::Skybox() &&
        RenderSettings::Skybox()->GetShader()) {
        // The sky is seen through a perspective view, orthographic cameras included.
        FrameUniforms sky = uniforms;
        if (camera.Orthographic())
            sky.projection = Matrix4x4::Perspective(camera.FieldOfView(), camera.Aspect(),
                                                    camera.NearClipPlane(), camera.FarClipPlane());
        device.SetFrameUniforms(sky);
        device.SetStream(FullScreenQuad(), FullScreenQuadIndices());
        DrawParams params;
        params.material = RenderSettings::Skybox().get();
        device.DrawStream(params, 0, 6);
        ++current_.meshDraws;
    }
    device.SetFrameUniforms(uniforms);
    Submit(device);

    if (steps > 0) {
        // Saved because this camera may itself be drawn from inside another camera's effect, whose
        // later Blit calls to nullptr must still reach the outer target.
        const bool wasInEffects = inImageEffects_;
        RenderTexture* const savedTarget = cameraTarget_;
        const RectInt savedViewport = cameraViewport_;
        inImageEffects_ = true;
        cameraTarget_ = finalTarget;
        cameraViewport_ = pixelRect;

        RenderTexture* current = temporary;
        RenderTexture* spare = nullptr;
        RenderTexture* second = nullptr; // the ping-pong partner, made when a second step needs it
        int step = 0;
        // Chooses where the next step draws. With three steps the scene image T goes to a new
        // image S, S goes back to T, and T goes to the camera's target. A single step never
        // allocates S.
        auto nextDestination = [&]() -> RenderTexture* {
            if (step == steps - 1)
                return nullptr; // the camera's own target
            if (!spare)
                spare = second = RenderTexture::GetTemporary(pixelRect.width, pixelRect.height, 0);
            return spare;
        };
        // Swaps the two images after a step, so the next one reads what was just written. The last
        // step has no destination and leaves them alone.
        auto advance = [&](RenderTexture* destination) {
            ++step;
            if (destination) {
                spare = current;
                current = destination;
            }
        };
        for (int i = 0; i < chain.Count(); ++i) {
            PostProcessPass& pass = chain.At(i);
            // This test must accept as many passes as ActiveCount reported: steps is built from
            // that number, and only step steps - 1 is sent to the camera's target.
            if (!pass.Enabled() || !pass.GetMaterial() || !pass.GetMaterial()->GetShader())
                continue;
            RenderTexture* destination = nextDestination();
            Blit(device, current, destination, pass.GetMaterial().get());
            advance(destination);
        }
        for (std::size_t e = firstEffect; e < effectEnd && step < steps; ++e) {
            ImageEffect* effect = effects_[e];
            RenderTexture* destination = nextDestination();
            // An exception leaving this loop would skip the release of the temporaries and the
            // restoring of the saved state below. After a logged failure advance still runs, so
            // the last step keeps its place.
            try {
                effect->OnRenderImage(current, destination);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            advance(destination);
        }
        RenderTexture::ReleaseTemporary(temporary);
        RenderTexture::ReleaseTemporary(second);
        // Cuts off this camera's effects and leaves those of an outer camera, whose loop is still
        // running over them.
        effects_.resize(firstEffect);
        inImageEffects_ = wasInEffects;
        cameraTarget_ = savedTarget;
        cameraViewport_ = savedViewport;
    }
    // Submit time covers the clear, the scene and all full-screen steps, image effects included,
    // but not the PostRender handlers.
    current_.submitNanoseconds += RealNow() - submitStart;
    camera.PostRender().Invoke(camera);
}

// Leaves its own render target, viewport, uniforms and stream set on the device, so whatever draws
// next has to set what it needs. When neither the given nor the default material has a shader,
// nothing is drawn or counted.
void RenderPipeline::Blit(GraphicsDevice& device, const Texture* source, RenderTexture* destination,
                          const Material* material) {
    if (!material)
        material = DefaultResources::BlitMaterial().get();
    if (!material || !material->GetShader())
        return;
    RectInt viewport;
    // An explicit destination is filled completely. With nullptr inside image effects only the
    // camera's rectangle is drawn, so a split-screen camera leaves the rest of its target
    // untouched.
    if (destination) {
        viewport = {0, 0, destination->Width(), destination->Height()};
    } else if (inImageEffects_) {
        destination = cameraTarget_;
        viewport = cameraViewport_;
    } else {
        viewport = {0, 0, device.BackBufferWidth(), device.BackBufferHeight()};
    }
    device.SetRenderTarget(destination);
    device.SetViewport(viewport);
    FrameUniforms uniforms;
    const float time = Time::TimeSinceStartup();
    uniforms.time = {time / 20, time, time * 2, time * 3};
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    uniforms.screenParams = {w, h, 1 + 1 / w, 1 + 1 / h};
    device.SetFrameUniforms(uniforms);
    device.SetStream(FullScreenQuad(), FullScreenQuadIndices());
    DrawParams params;
    params.material = material;
    params.mainTexture = source;
    params.fullScreen = true;
    device.DrawStream(params, 0, 6);
    ++current_.blits;
}

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
    // Going through the shared instance lets a call from OnRenderImage see the camera target that
    // RenderCamera has stored there.
    if (auto* device = GraphicsDevice::Current())
        RenderPipeline::Instance().Blit(*device, source, destination, material);
}

} // namespace Engine
