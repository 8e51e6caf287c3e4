// OpenGL drawing: resource upload, shader programs, material uniforms and fixed-function state.
#include "engine/render/gl/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {

// Uniforms the device fills in itself, from the frame's data or the draw's own matrix, rather than
// from a material. ProgramFor tags each uniform with one of these at link time and BindMaterial
// switches on the tag for every draw.
enum class Builtin : std::uint8_t {
    None,
    MatrixV,
    MatrixP,
    MatrixVP,
    ObjectToWorld,
    Time,
    ScreenParams,
    CameraPos,
    LightDirection,
    LightColor,
    AmbientColor
};

// Matches the whole name, case included. It runs once per uniform when a program is linked, so
// draws compare no strings. A match takes precedence over a material property of the same name,
// because ProgramFor looks up properties only when this returns None.
Builtin BuiltinOf(std::string_view name) {
    if (name == "_MatrixV")
        return Builtin::MatrixV;
    if (name == "_MatrixP")
        return Builtin::MatrixP;
    if (name == "_MatrixVP")
        return Builtin::MatrixVP;
    if (name == "_ObjectToWorld")
        return Builtin::ObjectToWorld;
    if (name == "_Time")
        return Builtin::Time;
    if (name == "_ScreenParams")
        return Builtin::ScreenParams;
    if (name == "_WorldSpaceCameraPos")
        return Builtin::CameraPos;
    if (name == "_LightDirection")
        return Builtin::LightDirection;
    if (name == "_LightColor")
        return Builtin::LightColor;
    if (name == "_AmbientColor")
        return Builtin::AmbientColor;
    return Builtin::None;
}

// Returns the shader object, which the caller must delete, or 0 on failure after appending the
// driver's message to log. Appending lets ProgramFor gather the messages of several steps into one
// error.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one character, so the buffer exists even when the driver reports a length of 0.
        // Formatting info.c_str() later stops at the terminator, so padding zeros stay out of the
        // log.
        std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log +=
            fmt::format("{} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Colour and alpha get separate factors so that the target's alpha remains meaningful. ApplyState
// calls this only when the mode differs from the one last set.
void SetBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Off:
        glDisable(GL_BLEND);
        return;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // The source alpha is weighted by one, not by itself, so coverage adds up: alpha 0.5 drawn
        // over alpha 0.5 gives 0.5 + 0.5 × 0.5 = 0.75. With GL_SRC_ALPHA there it would be 0.25 +
        // 0.25 = 0.5, and the target would turn more transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        // The source colour already contains its alpha, so it is added unscaled; scaling it again
        // would darken soft edges.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds light only: the target's alpha is kept (zero times source plus one times target),
        // so a glow does not make a transparent target opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        return;
    case BlendMode::Multiply:
        glEnable(GL_BLEND);
        // The result is source times target colour, so white leaves the target as it was and black
        // turns it black. The target's alpha is kept.
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        return;
    }
}

GLenum DepthFunc(CompareFunction f) {
    switch (f) {
    case CompareFunction::Always:
        return GL_ALWAYS;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::Never:
        return GL_NEVER;
    }
    // Reached only for a value outside the enumeration; the switch has no default, so compilers
    // can warn when a new enumerator is not handled.
    return GL_LEQUAL;
}

// Describes interleaved vertices to the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER; both must be bound before the call. An attribute's location is its index in the
// layout, so shaders must place their inputs in the same order.
void SetupVertexLayout(std::span<const VertexAttributeDescriptor> layout, int stride) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto& a = layout[i];
        const auto location = static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        // With a buffer bound, OpenGL takes this pointer as a byte offset into it and not as an
        // address.
        const void* pointer = reinterpret_cast<const void*>(offset);
        switch (a.format) {
        case VertexAttributeFormat::Float32:
            glVertexAttribPointer(location, a.dimension, GL_FLOAT, GL_FALSE, stride, pointer);
            break;
        case VertexAttributeFormat::UNorm8:
            // GL_TRUE scales bytes to 0..1, so 255 reaches the shader as 1.0. The integer formats
            // below use glVertexAttribIPointer instead, which keeps 255 as 255 and needs an
            // integer input in the shader.
            glVertexAttribPointer(location, a.dimension, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case VertexAttributeFormat::UInt8:
            glVertexAttribIPointer(location, a.dimension, GL_UNSIGNED_BYTE, stride, pointer);
            break;
        case VertexAttributeFormat::SInt32:
            glVertexAttribIPointer(location, a.dimension, GL_INT, stride, pointer);
            break;
        }
        // Attributes follow each other without gaps: after three Float32 components the next
        // attribute starts at byte 12, and after four UNorm8 components behind those, at byte 16.
        // Padding between attributes would shift everything after it.
        offset += static_cast<std::size_t>(SizeOf(a.format)) * a.dimension;
    }
}

} // namespace

// One active uniform of a linked program, resolved once so that BindMaterial can set it without
// looking up names.
struct GlDevice::Uniform {
    GLint location;
    GLenum type;
    Builtin builtin;
    int propertyId;  // material property (0 for built-ins and texel sizes)
    int texelSizeOf; // property id of the sampler whose "_TexelSize" this is
    // It is -1 for everything that is not a sampler; BindMaterial uses the sign to split its two
    // passes.
    int unit;        // texture unit of samplers
    // Points at the shader's own description of the property, not owned here; null when the shader
    // declares none, and then the generic fallbacks apply.
    const ShaderProperty* property;
};

struct GlDevice::Program {
    GLuint id = 0;
    std::vector<Uniform> uniforms;
};

// The buffers behind a mesh's vertex array. The mesh's handle carries only the vertex array id, so
// these are found through meshes_ by that id. Index type and count describe the last upload, and
// DrawMesh draws by them.
struct GlDevice::MeshBuffers {
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    GLsizei indexCount = 0;
};

// Needs a current OpenGL context, since it queries the version and creates objects at once.
GlDevice::GlDevice() {
    const int version = epoxy_gl_version();
    // The version comes as major × 10 + minor: 3.3 is 33, and a 3.2 context gives 32, which is
    // refused and printed as "3.2".
    if (version < 33)
        throw std::runtime_error(
            fmt::format("OpenGL 3.3 is needed, the context offers {}.{}", version / 10, version % 10));
    description_ = fmt::format("OpenGL {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamIbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    // Once is enough for the stream: the vertex array remembers the buffer ids, the attribute
    // layout and the index buffer binding. SetStream replaces only the storage behind the same
    // ids, so the layout stays valid.
    SetupVertexLayout(Mesh::StandardLayout(), sizeof(SpriteVertex));
    glBindVertexArray(0);
    // Left on for good, with SetViewport keeping the box equal to the viewport. This is what
    // confines Clear to the viewport, because glClear ignores the viewport but obeys the scissor
    // box.
    glEnable(GL_SCISSOR_TEST);
    // Meshes wind their front faces clockwise as seen (the camera's view flips z, so they reach
    // the window clockwise too): "cull back" drops the counter-clockwise ones.
    glFrontFace(GL_CW);
    // Rows are tightly packed. With OpenGL's default of 4, a single-channel texture 5 pixels wide
    // would be read as 8 bytes a row, skewing the picture and running past the end of the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    CheckErrors("set-up");
}

// The context must still be current here. Handing back the released objects first takes their
// entries out of the maps, so the loops below see only what is left.
GlDevice::~GlDevice() {
    DeleteReleased();
    for (auto& [id, program] : programs_)
        glDeleteProgram(id);
    for (auto& [vao, buffers] : meshes_) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &buffers.vbo);
        glDeleteBuffers(1, &buffers.ibo);
    }
    for (auto& [fbo, rb] : depthBuffers_)
        glDeleteRenderbuffers(1, &rb);
    for (auto& a : samplers_)
        for (auto& b : a)
            for (GLuint s : b)
                if (s)
                    glDeleteSamplers(1, &s);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &streamIbo_);
}

// Logs the first error only, since a fault that repeats in every frame would flood the log. The
// error flag is still read on later calls, which clears it. The location is approximate: the error
// may come from any call since the flag was last read.
void GlDevice::CheckErrors(const char* where) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !errorReported_) {
        errorReported_ = true;
        Log::Error("OpenGL error 0x{:x} after {} (reported once)", error, where);
    }
}

// Deletes the device objects whose owners have let go of them. The bookkeeping must go along with
// each object, because OpenGL may give a deleted id to a new one, which would then inherit the old
// entry.
void GlDevice::DeleteReleased() {
    released_.clear();
    TakeReleased(released_);
    for (const Released& r : released_) {
        switch (r.kind) {
        case GpuObjectKind::Texture:
            glDeleteTextures(1, &r.id);
            mipmapped_.erase(r.id);
            break;
        case GpuObjectKind::RenderTarget:
            glDeleteFramebuffers(1, &r.id);
            // A render target has two ids: the framebuffer in id and its colour texture in extra,
            // as CreateRenderTarget assigned them. The depth buffer is known only to
            // depthBuffers_.
            glDeleteTextures(1, &r.extra);
            if (auto it = depthBuffers_.find(r.id); it != depthBuffers_.end()) {
                glDeleteRenderbuffers(1, &it->second);
                depthBuffers_.erase(it);
            }
            break;
        case GpuObjectKind::Mesh:
            if (auto it = meshes_.find(r.id); it != meshes_.end()) {
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                meshes_.erase(it);
            }
            glDeleteVertexArrays(1, &r.id);
            break;
        case GpuObjectKind::Program:
            // OpenGL keeps a program that is in use alive until another replaces it, so it is
            // unbound first. Resetting boundProgram_ matters too: if a new program got the same
            // id, BindMaterial would take it for bound and skip glUseProgram.
            if (boundProgram_ == r.id) {
                glUseProgram(0);
                boundProgram_ = 0;
            }
            glDeleteProgram(r.id);
            programs_.erase(r.id);
            break;
        case GpuObjectKind::None:
            break;
        }
    }
}

void GlDevice::BeginFrame() {
    DeleteReleased();
    CheckErrors("the last frame");
}

// Makes the framebuffer, colour texture and optional depth buffer unless this device already has
// them; a handle with another device's serial counts as not made. It can run in the middle of a
// draw, when a material samples a render texture, so it restores the framebuffer binding. It
// leaves the colour texture bound to the active texture unit.
bool GlDevice::CreateRenderTarget(RenderTexture& texture) {
    GpuHandle& handle = texture.Gpu();
    if (handle.IsSet() && handle.DeviceSerial() == Serial())
        return true;
    GLuint color = 0, fbo = 0, depth = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    if (texture.Format() == RenderTextureFormat::ARGBHalf)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, texture.Width(), texture.Height(), 0, GL_RGBA, GL_HALF_FLOAT,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (texture.Depth() > 0) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Any depth above 0 gets this format, 16 as well as 24. The stencil bits share the buffer,
        // hence the combined attachment point.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture.Width(), texture.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        depthBuffers_[fbo] = depth;
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Back to whatever was bound for drawing.
    const GLuint current = target_ && target_->Gpu().DeviceSerial() == Serial() ? target_->Gpu().Id() : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, current);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture {}x{}: framebuffer incomplete (0x{:x})", texture.Width(), texture.Height(),
                   status);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        if (depth) {
            glDeleteRenderbuffers(1, &depth);
            depthBuffers_.erase(fbo);
        }
        return false;
    }
    // The handle is set only after the completeness check, so a failed attempt leaves no ids
    // behind. Id is what gets drawn into, Extra is what gets sampled.
    handle.Assign(GpuObjectKind::RenderTarget, fbo, color, Serial());
    return true;
}

// Null means the default framebuffer, and a target that cannot be made falls back to it as well.
// The viewport is not touched, so it has to be set for the new target's size separately.
void GlDevice::SetRenderTarget(RenderTexture* target) {
    if (target && !CreateRenderTarget(*target))
        target = nullptr;
    target_ = target;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Gpu().Id() : 0);
}

void GlDevice::SetViewport(const RectInt& v) {
    viewport_ = v;
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
}

void GlDevice::Clear(bool color, bool depth, Color c) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // The stencil part is cleared with the depth, as the two share one buffer.
    if (depth) {
        // Clearing depth only works with writes enabled.
        glDepthMask(GL_TRUE);
        // Tells ApplyState's cache about the mask just changed. Without it the cache could still
        // say 0, and a following draw without depth writes would leave them on.
        depthWrite_ = 1;
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        glClear(bits);
}

void GlDevice::SetFrameUniforms(const FrameUniforms& uniforms) {
    uniforms_ = uniforms;
    // Multiplied once here instead of for every draw. The view is on the right because it applies
    // to a point first, then the projection.
    viewProjection_ = uniforms.projection * uniforms.view;
}

// Replaces the whole stream, so DrawStream's firstIndex counts from the start of the indices given
// here, and draws from the earlier stream must have been issued before this call.
void GlDevice::SetStream(std::span<const SpriteVertex> vertices, std::span<const std::uint32_t> indices) {
    glBindVertexArray(streamVao_);
    const std::size_t vbytes = vertices.size_bytes(), ibytes = indices.size_bytes();
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    if (vbytes > streamVboCapacity_) {
        // Grows to at least double, so a slowly growing stream does not grow in every frame: from
        // 1000 bytes, a need of 1200 gives 2000, while a need of 5000 gives 5000.
        streamVboCapacity_ = std::max(vbytes, streamVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVboCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning lets the driver keep drawing from the old storage while we fill the new.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    if (ibytes > streamIboCapacity_)
        streamIboCapacity_ = std::max(ibytes, streamIboCapacity_ * 2);
    // Allocating anew in each call gives the indices fresh storage too. The target needs no bind
    // here, because the index buffer binding belongs to the stream's vertex array bound above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIboCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
}

// Returns the shader's linked program, building it at first use, or null when it does not compile
// or link. The pointer stays valid while the program is in programs_, since the map holds the
// object by unique_ptr.
GlDevice::Program* GlDevice::ProgramFor(const Shader& shader) {
    GpuHandle& handle = shader.Gpu();
    if (handle.IsSet() && handle.DeviceSerial() == Serial()) {
        auto it = programs_.find(handle.Id());
        if (it != programs_.end())
            return it->second.get();
    }
    // A failed shader is remembered by its instance id, so it is neither compiled again nor logged
    // again at every draw.
    if (failedShaders_.contains(shader.InstanceId()))
        return nullptr;
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name(), log);
    // The fragment stage is skipped when the vertex stage failed, so the log then holds the vertex
    // errors only.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name(), log) : 0;
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
            std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(id, length, nullptr, info.data());
            log += fmt::format("{} (link): {}", shader.Name(), info.c_str());
            glDeleteProgram(id);
            id = 0;
        }
    }
    // The linked program keeps what it needs. OpenGL only marks attached shaders for deletion and
    // frees them together with the program.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    if (!id) {
        failedShaders_.insert(shader.InstanceId());
        Log::Error("shader '{}' is not supported: {}", shader.Name(), log);
        return nullptr;
    }

    auto program = std::make_unique<Program>();
    program->id = id;
    // glUniform1i below writes to the program in use, so it must be bound before the samplers get
    // their units.
    glUseProgram(id);
    boundProgram_ = id;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        const std::string_view n(name, static_cast<std::size_t>(length));
        if (n.find('[') != std::string_view::npos)
            continue; // arrays are not set by materials
        Uniform u{};
        u.location = glGetUniformLocation(id, name);
        u.type = type;
        u.builtin = BuiltinOf(n);
        u.unit = -1;
        if (u.builtin == Builtin::None) {
            if (n.ends_with("_TexelSize")) {
                // Cuts the 10 characters of the suffix: "_MainTex_TexelSize" has 18, leaving
                // "_MainTex", whose id later finds the texture to measure.
                u.texelSizeOf = Shader::PropertyToID(n.substr(0, n.size() - 10));
            } else {
                u.propertyId = Shader::PropertyToID(n);
                u.property = shader.FindProperty(u.propertyId);
            }
        }
        if (type == GL_SAMPLER_2D) {
            // Samplers are numbered from 0 in the order they are listed. The unit is stored in the
            // program, so it is set once here and draws only have to bind the right texture to it.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        program->uniforms.push_back(u);
    }
    handle.Assign(GpuObjectKind::Program, id, 0, Serial());
    Program* raw = program.get();
    programs_[id] = std::move(program);
    CheckErrors("linking a shader");
    return raw;
}

bool GlDevice::IsShaderSupported(const Shader& shader) {
    return ProgramFor(shader) != nullptr;
}

// Sampler objects are shared by all textures with the same settings and made on first need. A
// bound sampler overrides the texture's own parameters, so changing a filter or wrap mode needs no
// upload. The enum values are array indices: a new mode needs a larger samplers_ and a case below.
std::uint32_t GlDevice::SamplerFor(const Texture& texture, bool mipmapped) {
    const int f = static_cast<int>(texture.GetFilterMode());
    const int w = static_cast<int>(texture.WrapMode());
    GLuint& s = samplers_[f][w][mipmapped ? 1 : 0];
    if (!s) {
        glGenSamplers(1, &s);
        const GLint mag = texture.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // Without mipmaps a mipmapping filter would make the texture incomplete, so the
        // magnification filter serves for both; Trilinear then looks the same as Bilinear.
        GLint min = mag;
        if (mipmapped)
            min = texture.GetFilterMode() == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
                  : texture.GetFilterMode() == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                                    : GL_LINEAR_MIPMAP_LINEAR;
        const GLint wrap = texture.WrapMode() == TextureWrapMode::Repeat   ? GL_REPEAT
                           : texture.WrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                           : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    }
    return s;
}

// Brings the device copy up to the texture's content version and does nothing when they already
// match. It binds to the active texture unit, which the caller must have chosen.
void GlDevice::SyncTexture2D(const Texture2D& texture) {
    GpuHandle& handle = texture.Gpu();
    const bool fresh = !handle.IsSet() || handle.DeviceSerial() != Serial();
    if (!fresh && handle.SyncedVersion() == texture.ContentVersion())
        return;
    GLuint id = handle.Id();
    if (fresh) {
        glGenTextures(1, &id);
        handle.Assign(GpuObjectKind::Texture, id, 0, Serial());
    }
    glBindTexture(GL_TEXTURE_2D, id);
    const auto data = texture.GetRawTextureData();
    const bool single = texture.Format() != TextureFormat::RGBA32;
    const GLenum internal = single ? GL_R8 : GL_RGBA8;
    const GLenum format = single ? GL_RED : GL_RGBA;
    if (!data.empty()) {
        // glTexSubImage2D reuses the storage and is enough while the size is unchanged; a new
        // object or a new size needs glTexImage2D to allocate.
        if (fresh || texture.SizeChangedSinceUpload())
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.Width(), texture.Height(), 0,
                         format, GL_UNSIGNED_BYTE, data.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), format,
                            GL_UNSIGNED_BYTE, data.data());
    } else if (fresh) {
        // No pixels are kept in memory, so only storage of the right size is made and its contents
        // are undefined. When the object already exists, its present contents stay.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.Width(), texture.Height(), 0,
                     format, GL_UNSIGNED_BYTE, nullptr);
    }
    if (texture.Format() == TextureFormat::Alpha8) {
        // The one stored byte arrives in the red channel and is routed to alpha, with white as the
        // colour: a byte of 255 samples as (1, 1, 1, 1), and 0 as (1, 1, 1, 0).
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else if (texture.Format() == TextureFormat::R8) {
        const GLint swizzle[4] = {GL_RED, GL_ZERO, GL_ZERO, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    if (texture.MipChain()) {
        glGenerateMipmap(GL_TEXTURE_2D);
        mipmapped_[id] = true;
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        mipmapped_[id] = false;
    }
    handle.SetSyncedVersion(texture.ContentVersion());
    // Must come last: it may drop the pixels, and data is only a view into them.
    const_cast<Texture2D&>(texture).MarkUploaded();
}

// Returns the id to sample, creating or uploading first. For a render texture that is Extra, as
// its Id names the framebuffer. It is 0 when the render target cannot be made, and BindMaterial
// then uses white.
std::uint32_t GlDevice::TextureObject(const Texture& texture) {
    if (texture.IsRenderTexture()) {
        auto& rt = const_cast<RenderTexture&>(static_cast<const RenderTexture&>(texture));
        return CreateRenderTarget(rt) ? rt.Gpu().Extra() : 0;
    }
    SyncTexture2D(static_cast<const Texture2D&>(texture));
    return texture.Gpu().Id();
}

// Sets only the state that differs from the last draw, judged by the cached blend_, depthTest_,
// depthWrite_ and cull_. Code that changes one of these OpenGL states elsewhere must update its
// cache as well, or the next draw skips a change it needs.
void GlDevice::ApplyState(const Shader& shader, bool fullScreen) {
    const RenderState& rs = shader.GetRenderState();
    // A full-screen pass overwrites its target unless the shader declares a blend mode itself. It
    // also ignores depth and culling, whatever the shader says.
    const BlendMode blend = fullScreen && !shader.BlendDeclared() ? BlendMode::Off : rs.blend;
    if (blend_ != static_cast<int>(blend)) {
        SetBlend(blend);
        blend_ = static_cast<int>(blend);
    }
    const bool depthTest = !fullScreen && rs.zTest != CompareFunction::Always;
    // The key folds "test off" and the comparison into one number, -2 meaning off, so a single
    // compare notices either change.
    const int depthKey = depthTest ? static_cast<int>(rs.zTest) : -2;
    if (depthTest_ != depthKey) {
        if (depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(DepthFunc(rs.zTest));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        depthTest_ = depthKey;
    }
    const int write = !fullScreen && rs.zWrite ? 1 : 0;
    if (depthWrite_ != write) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite_ = write;
    }
    const CullMode cull = fullScreen ? CullMode::Off : rs.cull;
    if (cull_ != static_cast<int>(cull)) {
        if (cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        cull_ = static_cast<int>(cull);
    }
}

// Makes the program, state, textures and uniforms ready for one draw. False means nothing can be
// drawn, and both draw methods then return without drawing.
bool GlDevice::BindMaterial(const DrawParams& params) {
    const Shader* shader = params.material->GetShader().get();
    if (!shader)
        return false;
    Program* program = ProgramFor(*shader);
    if (!program)
        return false;
    if (boundProgram_ != program->id) {
        glUseProgram(program->id);
        boundProgram_ = program->id;
    }
    ApplyState(*shader, params.fullScreen);
    const Material& m = *params.material;
    const Matrix4x4 identity;
    // The texture a sampler property reads: the draw's own main texture, the material's, or the
    // shader's fallback.
    auto textureFor = [&](int propertyId, const ShaderProperty* property) -> const Texture* {
        if (params.mainTexture && propertyId == Material::MainTexId())
            return params.mainTexture;
        // A value without a texture counts as unset and falls through to the default. Only "black"
        // selects the black texture; any other name gives white.
        if (const MaterialValue* v = m.FindValue(propertyId); v && v->texture)
            return v->texture.get();
        const std::string_view fallback = property ? std::string_view(property->defaultTexture) : "white";
        return fallback == "black" ? Texture2D::BlackTexture().get() : Texture2D::WhiteTexture().get();
    };
    // Textures go first, in a pass of their own, as resolving one may upload pixels or create a
    // render target.
    for (const Uniform& u : program->uniforms) {
        if (u.unit < 0)
            continue;
        const Texture* texture = textureFor(u.propertyId, u.property);
        // Uploads bind to the active unit, so it must be this sampler's unit already.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        GLuint id = TextureObject(*texture);
        if (!id) {
            texture = Texture2D::WhiteTexture().get();
            id = TextureObject(*texture);
        }
        // Needed even after TextureObject, which binds nothing when the texture is already up to
        // date.
        glBindTexture(GL_TEXTURE_2D, id);
        // Only SyncTexture2D fills this map, so render textures are not found and count as having
        // no mipmaps.
        auto mip = mipmapped_.find(id);
        glBindSampler(static_cast<GLuint>(u.unit),
                      SamplerFor(*texture, mip != mipmapped_.end() && mip->second));
    }
    for (const Uniform& u : program->uniforms) {
        if (u.unit >= 0)
            continue;
        // In the cases below, continue moves on to the next uniform, while break for None leads to
        // the material values after the switch.
        switch (u.builtin) {
        case Builtin::MatrixV:
            // Full-screen passes get identity for view and projection, so their vertices are
            // already in clip space.
            glUniformMatrix4fv(u.location, 1, GL_FALSE, params.fullScreen ? identity.m : uniforms_.view.m);
            continue;
        case Builtin::MatrixP:
            glUniformMatrix4fv(u.location, 1, GL_FALSE,
                               params.fullScreen ? identity.m : uniforms_.projection.m);
            continue;
        case Builtin::MatrixVP:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, params.fullScreen ? identity.m : viewProjection_.m);
            continue;
        case Builtin::ObjectToWorld:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, params.objectToWorld.m);
            continue;
        case Builtin::Time:
            glUniform4f(u.location, uniforms_.time.x, uniforms_.time.y, uniforms_.time.z, uniforms_.time.w);
            continue;
        case Builtin::ScreenParams:
            glUniform4f(u.location, uniforms_.screenParams.x, uniforms_.screenParams.y,
                        uniforms_.screenParams.z, uniforms_.screenParams.w);
            continue;
        case Builtin::CameraPos:
            glUniform3f(u.location, uniforms_.cameraPosition.x, uniforms_.cameraPosition.y,
                        uniforms_.cameraPosition.z);
            continue;
        case Builtin::LightDirection:
        case Builtin::LightColor:
        case Builtin::AmbientColor: {
            const Vector4& v = u.builtin == Builtin::LightDirection ? uniforms_.lightDirection
                               : u.builtin == Builtin::LightColor   ? uniforms_.lightColor
                                                                    : uniforms_.ambientColor;
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            continue;
        }
        case Builtin::None:
            break;
        }
        if (u.texelSizeOf) {
            // Also when the sampler itself is unused (and so not an active uniform).
            const Vector4 size = textureFor(u.texelSizeOf, shader->FindProperty(u.texelSizeOf))->TexelSize();
            glUniform4f(u.location, size.x, size.y, size.z, size.w);
            continue;
        }
        const MaterialValue* value = m.FindValue(u.propertyId);
        // The material's value wins, then the default the shader declares, then an empty vector.
        // Scalars and shorter vectors use the leading components, and integers drop the fraction:
        // 2.9 becomes 2.
        const Vector4 v = value ? value->vector : (u.property ? u.property->defaultValue : Vector4{});
        switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, v.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(u.location, static_cast<GLint>(v.x));
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, value ? value->matrix.m : identity.m);
            break;
        default:
            break;
        }
    }
    return true;
}

// Draws a range of the indices last given to SetStream, so several materials can share one upload.
void GlDevice::DrawStream(const DrawParams& params, std::uint32_t firstIndex, std::uint32_t indexCount) {
    if (!BindMaterial(params))
        return;
    glBindVertexArray(streamVao_);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
}

// Uploads the mesh when its version differs from the one on the device, then draws all its
// indices. The empty check comes first, so an empty mesh does not even compile its shader.
void GlDevice::DrawMesh(const DrawParams& params, const Mesh& mesh) {
    if (mesh.IndexCount() == 0 || mesh.VertexCount() == 0 || !BindMaterial(params))
        return;
    GpuHandle& handle = mesh.Gpu();
    GLuint vao = handle.Id();
    if (!handle.IsSet() || handle.DeviceSerial() != Serial()) {
        glGenVertexArrays(1, &vao);
        MeshBuffers buffers;
        glGenBuffers(1, &buffers.vbo);
        glGenBuffers(1, &buffers.ibo);
        meshes_[vao] = buffers;
        handle.Assign(GpuObjectKind::Mesh, vao, 0, Serial());
    }
    MeshBuffers& buffers = meshes_[vao];
    glBindVertexArray(vao);
    if (handle.SyncedVersion() != mesh.Version()) {
        const auto vertices = mesh.PackedVertices();
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(),
                     GL_STATIC_DRAW);
        // Attributes enabled by an earlier layout would stay on in this vertex array. If the
        // layout shrinks from five attributes to three, locations 3 and 4 must be off;
        // SetupVertexLayout enables the ones in use again.
        for (GLuint i = 0; i < 16; ++i)
            glDisableVertexAttribArray(i);
        SetupVertexLayout(mesh.Layout(), mesh.VertexStride());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.ibo);
        const auto& indices = mesh.Indices();
        if (mesh.GetIndexFormat() == IndexFormat::UInt16) {
            // The indices are copied into 16-bit values, halving the upload. Only the low 16 bits
            // survive, so this format requires indices up to 65535.
            std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(),
                         GL_STATIC_DRAW);
            buffers.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                         GL_STATIC_DRAW);
            buffers.indexType = GL_UNSIGNED_INT;
        }
        buffers.indexCount = static_cast<GLsizei>(indices.size());
        handle.SetSyncedVersion(mesh.Version());
    }
    glDrawElements(GL_TRIANGLES, buffers.indexCount, buffers.indexType, nullptr);
}

// Copies pixels of the current target, or of the back buffer when none is set, bottom row first as
// OpenGL delivers them. An empty rectangle or too small an output gives false before anything is
// read: 100 × 50 pixels need room for 5000.
bool GlDevice::ReadPixels(const RectInt& rect, std::span<Color32> out) {
    if (rect.width <= 0 || rect.height <= 0 ||
        out.size() < static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height))
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_ ? target_->Gpu().Id() : 0);
    if (!target_)
        glReadBuffer(GL_BACK);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->Gpu().Id() : 0);
    return glGetError() == GL_NO_ERROR;
}

void GlDevice::Finish() {
    // Blocks until the device has completed all commands issued so far.
    glFinish();
}

} // namespace Engine
