// Tests of shader source parsing, material properties by name and sorting layers.
#include "RenderTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"

namespace Engine {
namespace {

constexpr const char* Stages = "#shader vertex\nvoid main() {}\n#shader fragment\nvoid main() {}\n";

TEST(Shader, ReadsRenderStateFromPragmas) {
    struct Case {
        std::string header;
        RenderState expected;
    };
    const Case cases[] = {
        {"", {}},
        {"#pragma blend off\n#pragma zwrite on\n#pragma queue geometry\n",
         {BlendMode::Off, true, CompareFunction::LessEqual, CullMode::Off, 2000}},
        {"#pragma blend additive\n#pragma ztest always\n#pragma cull back\n#pragma queue transparent+5\n",
         {BlendMode::Additive, false, CompareFunction::Always, CullMode::Back, 3005}},
        {"#pragma queue 2450\n#pragma blend premultiplied\n",
         {BlendMode::Premultiplied, false, CompareFunction::LessEqual, CullMode::Off, 2450}},
        {"#pragma queue overlay-10\n#pragma blend multiply\n#pragma cull front\n",
         {BlendMode::Multiply, false, CompareFunction::LessEqual, CullMode::Front, 3990}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto shader = Shader::Parse("test", c.header + Stages);
        EXPECT_EQ(shader->GetRenderState(), c.expected);
    }
}

// Parse must throw a ShaderException for each source; another exception type would escape the
// catch and end the test at that case.
TEST(Shader, RefusesSourcesThatBreakTheFileRules) {
    struct Case {
        const char* what;
        std::string source;
        const char* message; // part of the error
    };
    const Case cases[] = {
        {"no vertex stage", "#shader fragment\nvoid main() {}\n", "no '#shader vertex'"},
        {"no fragment stage", "#shader vertex\nvoid main() {}\n", "no '#shader fragment'"},
        {"stage twice", std::string(Stages) + "#shader vertex\n", "second '#shader vertex'"},
        {"unknown stage", "#shader geometry\n", "expected '#shader vertex'"},
        {"own version", std::string("#version 330 core\n") + Stages, "'#version' is set by the engine"},
        {"bad blend", std::string("#pragma blend sideways\n") + Stages, "unknown blend mode 'sideways'"},
        {"bad queue", std::string("#pragma queue later\n") + Stages, "unknown render queue 'later'"},
        {"bad cull", std::string("#pragma cull sometimes\n") + Stages, "unknown cull mode"},
        {"pragma without value", std::string("#pragma zwrite\n") + Stages, "takes one value"},
        {"code under the engine's full-screen stage",
         "#shader vertex fullscreen\nout vec2 v_Other;\n#shader fragment\nvoid main() {}\n", "write nothing in it"},
        {"another kind of vertex stage", "#shader vertex quad\n#shader fragment\nvoid main() {}\n",
         "expected '#shader vertex'"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE is reached only when Parse returns normally. It records the failure without
        // leaving the loop, so the remaining cases still run.
        try {
            Shader::Parse("broken", c.source);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const ShaderException& e) {
            // Only a part of the message is matched, which leaves the wording around it free to
            // change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos)
                << "the message names the shader";
        }
    }
}

// Uniforms are collected from the shared part above the first stage as well as from both stages.
// _Intensity is declared twice, with 2.5 and then 9.0, and the first declaration must win.
TEST(Shader, ListsItsPropertiesWithDefaults) {
    const auto shader = Shader::Parse("props", R"(
uniform vec4 _Color = vec4(1.0, 0.5, 0.25, 1.0);
uniform float _Intensity = 2.5;
#shader vertex
uniform mat4 _Extra;
void main() {}
#shader fragment
uniform sampler2D _MainTex;
uniform sampler2D _Noise; // default: black
uniform vec4 _MainTex_TexelSize;
uniform vec3 _Tint = vec3(0.5);
uniform int _Steps = 3;
uniform float _Intensity = 9.0;
void main() {}
)");
    struct Case {
        const char* name;
        ShaderPropertyType type;
        Vector4 value;
        const char* texture;
    };
    // A scalar default lands in the first component and the rest stay 0. vec3(0.5) fills three
    // components and leaves the fourth at 0. The texture name is "white" unless a comment such as
    // "// default: black" follows the uniform, so that comment in the source carries meaning and
    // must not be tidied away.
    const Case cases[] = {
        {"_Color", ShaderPropertyType::Vector, {1, 0.5f, 0.25f, 1}, "white"},
        {"_Intensity", ShaderPropertyType::Float, {2.5f, 0, 0, 0}, "white"},
        {"_Extra", ShaderPropertyType::Matrix, {}, "white"},
        {"_MainTex", ShaderPropertyType::Texture, {}, "white"},
        {"_Noise", ShaderPropertyType::Texture, {}, "black"},
        {"_Tint", ShaderPropertyType::Vector, {0.5f, 0.5f, 0.5f, 0}, "white"},
        {"_Steps", ShaderPropertyType::Int, {3, 0, 0, 0}, "white"},
    };
    // The source has nine uniform declarations. Without the texel size and the second _Intensity,
    // seven remain.
    ASSERT_EQ(shader->Properties().size(), std::size(cases))
        << "engine uniforms and texel sizes are not listed, "
           "and a name declared twice counts once";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This goes through the integer id, while the HasProperty check below goes by name, so
        // both ways of lookup are covered.
        const ShaderProperty* p = shader->FindProperty(Shader::PropertyToID(c.name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->defaultValue, c.value);
        EXPECT_EQ(p->defaultTexture, c.texture);
        EXPECT_TRUE(shader->HasProperty(c.name));
    }
    // _MatrixVP comes from the header the engine adds to a stage, not from the author's source, so
    // it must not show up as a material property.
    EXPECT_FALSE(shader->HasProperty("_MatrixVP"));
    EXPECT_FALSE(shader->HasProperty("_MainTex_TexelSize"));
}

TEST(Shader, StagesGetTheEngineHeaderAndKeepLineNumbers) {
    const auto shader = Shader::Parse(
        "lines", "uniform float _A;\n#shader vertex\nvoid main() {}\n#shader fragment\nvoid main() {}\n");
    // With a start position of 0, rfind can match only at the very beginning. GLSL wants #version
    // ahead of all other code, so finding it somewhere in the text would not be enough.
    EXPECT_EQ(shader->VertexSource().rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(shader->VertexSource().find("uniform mat4 _MatrixVP;"), std::string::npos);
    EXPECT_NE(shader->VertexSource().find("uniform float _A;"), std::string::npos) << "shared part in both";
    EXPECT_NE(shader->FragmentSource().find("uniform float _A;"), std::string::npos);
    // The directive must stand directly above the stage's first line, because it sets the number
    // of the line that follows it. Text put between the two would shift every line number in the
    // driver's error messages.
    EXPECT_NE(shader->VertexSource().find("#line 3\nvoid main()"), std::string::npos);
    EXPECT_NE(shader->FragmentSource().find("#line 5\nvoid main()"), std::string::npos);
}

// A full-screen pass takes the engine's vertex stage: the quad through the matrices, v_TexCoord out;
// comments and blank lines may stand under it, and the fragment stage keeps its line numbers.
TEST(Shader, AFullScreenPassTakesTheEnginesVertexStage) {
    const auto shader = Shader::Parse("pass", "uniform sampler2D _MainTex;\n#shader vertex fullscreen\n// the quad\n\n"
                                              "#shader fragment\nin vec2 v_TexCoord;\nout vec4 o;\nvoid main() {}\n");
    const std::string& vertex = shader->VertexSource();
    EXPECT_NE(vertex.find("out vec2 v_TexCoord;"), std::string::npos) << vertex;
    EXPECT_NE(vertex.find("gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);"), std::string::npos);
    EXPECT_NE(vertex.find("uniform sampler2D _MainTex;"), std::string::npos) << "the shared part too";
    EXPECT_NE(shader->FragmentSource().find("#line 6\nin vec2 v_TexCoord;"), std::string::npos);
    // The content's passes all use it and still parse.
    for (const char* path : {"Shaders/Engine/Blit", "Shaders/PostProcessing/Vignette", "Shaders/PostProcessing/BloomPrefilter",
                             "Shaders/UI/BlurDown", "Shaders/Engine/Fog2D"}) {
        const auto pass = Shader::Find(path);
        // A missing shader ends the test here, since the next line reads through the pointer.
        ASSERT_NE(pass, nullptr) << path;
        EXPECT_NE(pass->VertexSource().find("v_TexCoord = a_TexCoord;"), std::string::npos) << path;
    }
}

// Ids stand in for names in lookups such as FindProperty, so a name must give the same id on each
// call and two names must not share one. PropertyName is the way back from id to name.
TEST(Shader, PropertyIdsAreStablePerName) {
    const int a = Shader::PropertyToID("_SomeTestValue");
    EXPECT_EQ(Shader::PropertyToID("_SomeTestValue"), a);
    EXPECT_NE(Shader::PropertyToID("_OtherTestValue"), a);
    EXPECT_NE(a, 0);
    EXPECT_EQ(Shader::PropertyName(a), "_SomeTestValue");
}

TEST(Shader, EngineShadersParseFromTheContentFolder) {
    for (const char* path :
         {"Shaders/Engine/Sprite", "Shaders/Engine/Unlit", "Shaders/Engine/Particle", "Shaders/Engine/Blit",
          "Shaders/YUV/YuvBT709HAlphaShader", "Shaders/YUV/YuvBT709FAlphaUIShader"}) {
        const auto shader = Shader::Find(path);
        ASSERT_NE(shader, nullptr) << path;
        // Pointers are compared: the second Find must hand back the same object, not an equal one
        // parsed again.
        EXPECT_EQ(Shader::Find(path), shader) << "one shader per path";
    }
    const auto yuv = Shader::Find("Shaders/YUV/YuvBT709FAlphaShader");
    for (const char* name : {"_TexY", "_TexU", "_TexV", "_TexA"})
        EXPECT_TRUE(yuv->HasProperty(name)) << name;
    // An unknown path gives null instead of an exception, so callers have to check the result.
    EXPECT_EQ(Shader::Find("Shaders/Engine/NoSuchShader"), nullptr);
}

TEST(Material, ValuesFallBackToTheShaderDefaults) {
    auto shader = Shader::Parse(
        "m", std::string("uniform float _Intensity = 2.0;\nuniform vec4 _Color = vec4(0.5);\n") + Stages);
    // A read looks first at the value set on the material, then at the shader's default, and ends
    // at zero for a float that neither knows.
    Material m(shader);
    EXPECT_FLOAT_EQ(m.GetFloat("_Intensity"), 2.0f);
    // MainColor reads _Color. vec4(0.5) fills all four components, so alpha is 0.5 as well.
    EXPECT_EQ(m.MainColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Undeclared"), 0.0f);
    m.SetFloat("_Intensity", 7);
    m.SetColor("_Color", Color::Red());
    m.SetFloat("_Undeclared", 3); // kept for a shader that declares it later
    EXPECT_FLOAT_EQ(m.GetFloat("_Intensity"), 7.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    EXPECT_FLOAT_EQ(m.GetFloat("_Undeclared"), 3.0f);
    // HasProperty asks what the shader declares, not what the material stores: it is false here
    // although GetFloat has just returned the stored 3.
    EXPECT_FALSE(m.HasProperty("_Undeclared"));
    EXPECT_TRUE(m.HasProperty("_Intensity"));
}

TEST(Material, CopiesAreIndependent) {
    auto shader = Shader::Parse("m", Stages);
    Material a(shader);
    a.SetFloat("_X", 1);
    auto texture = std::make_shared<Texture2D>(2, 2);
    a.SetMainTexture(texture);
    // The copy takes over the values and shares the shader and the texture object, but gets an
    // instance id of its own. Later changes to it must not reach the material it came from.
    Material b(a);
    b.SetFloat("_X", 2);
    b.SetMainTexture(nullptr);
    EXPECT_FLOAT_EQ(a.GetFloat("_X"), 1);
    EXPECT_EQ(a.MainTexture(), texture);
    EXPECT_FLOAT_EQ(b.GetFloat("_X"), 2);
    EXPECT_EQ(b.MainTexture(), nullptr);
    EXPECT_EQ(b.GetShader(), shader);
    EXPECT_NE(a.InstanceId(), b.InstanceId());
}

TEST(Material, ChangesBumpTheVersionAndTheQueueFollowsTheShader) {
    auto shader = Shader::Parse("m", std::string("#pragma queue geometry\n") + Stages);
    Material m(shader);
    // The version is a change counter. Only its growth is checked, not the size of the step.
    const auto v0 = m.Version();
    m.SetVector("_V", {1, 2, 3, 4});
    EXPECT_GT(m.Version(), v0);
    EXPECT_EQ(m.GetVector("_V"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(m.RenderQueue(), 2000);
    m.SetRenderQueue(3100);
    EXPECT_EQ(m.RenderQueue(), 3100);
    // A negative queue removes the material's own value, so the 2000 of the shader's "geometry"
    // shows through again.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.RenderQueue(), 2000);
    EXPECT_EQ(m.MainColor(), Color::White()) << "no _Color anywhere reads as white";
}

TEST(SortingLayer, ValuesCountFromDefault) {
    // The layer table is static and shared by the whole process. A layer's value is its place
    // counted from "Default", so "Background", one place before it, gets -1.
    SortingLayer::SetLayers({"Background", "Default", "Notes", "UI"});
    struct Case {
        const char* name;
        int value;
    };
    for (const Case& c :
         {Case{"Background", -1}, Case{"Default", 0}, Case{"Notes", 1}, Case{"UI", 2}, Case{"Nowhere", 0}})
        EXPECT_EQ(SortingLayer::GetLayerValueFromName(c.name), c.value) << c.name;
    const int notes = SortingLayer::NameToID("Notes");
    EXPECT_EQ(SortingLayer::IDToName(notes), "Notes");
    EXPECT_EQ(SortingLayer::NameToID("Nowhere"), 0);

    // Ids survive a new order; a layer that was dropped reads as Default.
    SortingLayer::SetLayers({"UI", "Notes"});
    EXPECT_EQ(SortingLayer::NameToID("Notes"), notes);
    // "Default" is missing from the new list and is put in front of it. That moves "Notes" from
    // value 1 to 2, while its id stays the same.
    EXPECT_EQ(SortingLayer::LayerNames(), (std::vector<std::string>{"Default", "UI", "Notes"}));
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(notes), 2);
    // Value 0 alone cannot tell an unknown layer from "Default"; Exists can.
    EXPECT_FALSE(SortingLayer::Exists("Background"));
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
    // Clears the table, so that tests running later do not see these layers.
    SortingLayer::SetLayers({});
}

} // namespace
} // namespace Engine
