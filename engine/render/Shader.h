// Engine::Shader: a GLSL program in one source file with its render state, the properties it
// takes by name, and the registry of shaders by resource path.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Raised for shader source that breaks the file rules below.
class ShaderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Types of shader properties, as materials set them.
enum class ShaderPropertyType : std::uint8_t { Float, Int, Vector, Matrix, Texture };

// One uniform of a shader that materials may set.
struct ShaderProperty {
    std::string name;
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Components the uniform has (float 1, vec2 2, vec3 3, vec4 4; matrices and textures 0).
    int components = 1;
    // The value used while no material sets it: the uniform's initialiser, else zero.
    Vector4 defaultValue;
    // Textures: "white" (the default), "black" or "gray".
    std::string defaultTexture = "white";
};

// A shader program. The source file holds a shared part, then a "#shader vertex" and a
// "#shader fragment" section:
//
//   // One purpose line.
//   #pragma blend alpha          off | alpha | premultiplied | additive | multiply
//   #pragma zwrite off           on | off
//   #pragma ztest lequal         always | less | lequal | equal | gequal | greater | never
//   #pragma cull off             off | back | front (front faces wind clockwise as seen)
//   #pragma queue transparent    background | geometry | alphatest | transparent | overlay, or a
//                                number, optionally with +n / -n ("transparent+1")
//   uniform vec4 _Color = vec4(1.0);   shared declarations go to both stages
//   #shader vertex
//   ...GLSL 3.30 without #version...
//   #shader fragment
//   ...
//
// A full-screen pass may write "#shader vertex fullscreen" with nothing under it instead of its own
// vertex stage: the engine's, which draws the quad through _MatrixVP and _ObjectToWorld and hands
// the fragment stage "in vec2 v_TexCoord".
//
// Both stages get "#version 330 core" and the engine's uniforms: _MatrixV, _MatrixP, _MatrixVP,
// _ObjectToWorld (mat4), _Time, _ScreenParams (vec4), _WorldSpaceCameraPos (vec3), and the
// camera's light _LightDirection, _LightColor, _AmbientColor (vec4, see Light); for every
// sampler X the engine also sets "X_TexelSize" when declared. Vertex inputs use the locations of
// the mesh's layout (the standard one: 0 position vec3, 1 colour vec4, 2 uv vec2). A texture
// uniform may say its fallback in a trailing comment: "uniform sampler2D _Noise; // default: black".
// Files loaded as resources may hold lines '#include "Shaders/Part.glslinc"': the named built-in
// content file's text, itself expanded, takes the line's place before parsing (parts shared by
// several shaders are kept under another extension, so they are no shaders themselves).
class Shader final : public Object {
public:
    // Parses source; name is used in messages. Throws ShaderException.
    static std::shared_ptr<Shader> Parse(std::string name, std::string_view source);

    // The shader at a resource path ("Shaders/Engine/Sprite"), loaded once and kept; nullptr (logged)
    // when it is missing or does not parse.
    static std::shared_ptr<Shader> Find(std::string_view path);
    // Puts a shader in the registry under path (replacing any).
    static void Register(std::string path, std::shared_ptr<Shader> shader);
    // Forgets every registered shader (tests, content reloads).
    static void ClearRegistry();

    // The number that stands for a property name everywhere (thread-safe, never 0).
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& VertexSource() const { return vertexSource_; }
    const std::string& FragmentSource() const { return fragmentSource_; }
    const RenderState& GetRenderState() const { return renderState_; }
    // Whether the source says "#pragma blend"; full-screen passes that do not say replace the target.
    bool BlendDeclared() const { return blendDeclared_; }
    int RenderQueue() const { return renderState_.queue; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    bool HasProperty(std::string_view name) const;
    const ShaderProperty* FindProperty(int id) const;

    // Whether the current device can run it (compiling it on first ask, so call it on the main
    // thread); true when no device draws (headless), so game code behaves the same with and
    // without a window.
    bool IsSupported() const;

    // Device use.
    GpuHandle& Gpu() const { return gpu_; }

private:
    Shader() = default;
    std::string vertexSource_;
    std::string fragmentSource_;
    RenderState renderState_;
    bool blendDeclared_ = false;
    std::vector<ShaderProperty> properties_;
    mutable GpuHandle gpu_;
};

} // namespace Engine
