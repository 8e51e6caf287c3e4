// Shader source parsing, property names and the registry of shaders by resource path.
#include "engine/render/Shader.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContent.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

// Property ids: a name table shared by all threads.
struct PropertyNames {
    // Guards both tables, which must change together: ids maps a name to its id, and names is
    // indexed by that id.
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    // Starts with one entry, so the first property gets id 1 and 0 is never handed out.
    std::vector<std::string> names{""};
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// Parse puts this in front of both stages, so shaders use these uniforms without declaring them.
// The names are repeated in IsEngineUniform; keep the two in step.
const char* const EnginePrelude = "uniform mat4 _MatrixV;\n"
                                  "uniform mat4 _MatrixP;\n"
                                  "uniform mat4 _MatrixVP;\n"
                                  "uniform mat4 _ObjectToWorld;\n"
                                  "uniform vec4 _Time;\n"
                                  "uniform vec4 _ScreenParams;\n"
                                  "uniform vec3 _WorldSpaceCameraPos;\n"
                                  "uniform vec4 _LightDirection;\n"
                                  "uniform vec4 _LightColor;\n"
                                  "uniform vec4 _AmbientColor;\n";

// The vertex stage of a full-screen pass ("#shader vertex fullscreen"): the quad's position
// through the engine's matrices and its texture coordinate as v_TexCoord.
const char* const FullScreenVertex = "layout(location = 0) in vec3 a_Position;\n"
                                     "layout(location = 2) in vec2 a_TexCoord;\n"
                                     "out vec2 v_TexCoord;\n"
                                     "void main() {\n"
                                     "    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);\n"
                                     "    v_TexCoord = a_TexCoord;\n"
                                     "}\n";

// Names that ScanUniforms leaves out of a shader's property list. The suffix test covers names
// built from a texture's name, such as _MainTex_TexelSize.
bool IsEngineUniform(std::string_view name) {
    static const std::set<std::string_view> names = {
        "_MatrixV", "_MatrixP",      "_MatrixVP",           "_ObjectToWorld",
        "_Time",    "_ScreenParams", "_WorldSpaceCameraPos", "_LightDirection", "_LightColor",
        "_AmbientColor"};
    return names.contains(name) || name.ends_with("_TexelSize");
}

// Cutting '\r' matters because Parse splits on '\n' alone, which leaves it at the end of each line
// in a file with Windows line ends. The result is a view into the same characters, so the source
// must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    // std::from_chars accepts neither a GLSL 'f' suffix nor a leading '+', so both are taken off
    // first.
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must have been read: "1.0f" gives 1, while "1.0x" is refused.
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "vec4(1.0, 0.5, 0, 1)", "vec4(1.0)", "0.5" or "2".
bool ParseDefault(std::string_view text, int components, Vector4& out) {
    text = Trim(text);
    float values[4] = {0, 0, 0, 0};
    const auto open = text.find('(');
    if (open == std::string_view::npos) {
        if (!ParseFloat(text, values[0]))
            return false;
        // A bare number fills only the first component; the others stay 0.
        out = {values[0], 0, 0, 0};
        return true;
    }
    if (text.back() != ')')
        return false;
    // What stands between the brackets. For "vec4(1.0, 0.5, 0, 1)" the bracket is at 4 and the
    // size is 20, so 14 characters are taken from position 5.
    auto inner = text.substr(open + 1, text.size() - open - 2);
    int count = 0;
    while (!inner.empty()) {
        const auto comma = inner.find(',');
        const auto part = inner.substr(0, comma);
        // The count is tested first, so a fifth value is refused before it could be written past
        // the end of values.
        if (count >= 4 || !ParseFloat(part, values[count]))
            return false;
        ++count;
        if (comma == std::string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    // A single value is spread over the components as in GLSL: vec3(0.5) becomes 0.5, 0.5, 0.5, 0.
    // Otherwise the count must match, so vec3(1, 2) is refused.
    if (count == 1)
        for (int i = 1; i < components; ++i)
            values[i] = values[0];
    else if (count != components)
        return false;
    // Written only on success, so after a failure the caller still has its former value.
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// Words are matched exactly, in lower case. An unknown one throws and so fails the whole Parse,
// with where giving the shader's name and line.
BlendMode ParseBlend(std::string_view v, const std::string& where) {
    if (v == "off")
        return BlendMode::Off;
    if (v == "alpha")
        return BlendMode::Alpha;
    if (v == "premultiplied")
        return BlendMode::Premultiplied;
    if (v == "additive")
        return BlendMode::Additive;
    if (v == "multiply")
        return BlendMode::Multiply;
    throw ShaderException(fmt::format("{}: unknown blend mode '{}'", where, v));
}

CompareFunction ParseCompare(std::string_view v, const std::string& where) {
    static const std::map<std::string_view, CompareFunction> table = {
        {"always", CompareFunction::Always},       {"less", CompareFunction::Less},
        {"lequal", CompareFunction::LessEqual},    {"equal", CompareFunction::Equal},
        {"gequal", CompareFunction::GreaterEqual}, {"greater", CompareFunction::Greater},
        {"never", CompareFunction::Never}};
    auto it = table.find(v);
    if (it == table.end())
        throw ShaderException(fmt::format("{}: unknown depth test '{}'", where, v));
    return it->second;
}

// Takes a queue name or a number, with an optional offset: "transparent+10" splits into
// "transparent" and 10 and gives that queue's value plus 10, and "100-1" gives 99.
int ParseQueue(std::string_view v, const std::string& where) {
    static const std::map<std::string_view, int> named = {{"background", RenderQueue::Background},
                                                          {"geometry", RenderQueue::Geometry},
                                                          {"alphatest", RenderQueue::AlphaTest},
                                                          {"transparent", RenderQueue::Transparent},
                                                          {"overlay", RenderQueue::Overlay}};
    // The search starts at the second character, so a leading minus belongs to the number: "-5"
    // has no offset and gives -5.
    std::size_t sign = v.find_first_of("+-", 1);
    auto base = v.substr(0, sign);
    int value = 0;
    if (auto it = named.find(base); it != named.end()) {
        value = it->second;
    } else {
        auto [p, ec] = std::from_chars(base.data(), base.data() + base.size(), value);
        // Requiring the number to reach the end of base turns a misspelt queue name, or digits
        // followed by letters, into an error.
        if (ec != std::errc() || p != base.data() + base.size())
            throw ShaderException(fmt::format("{}: unknown render queue '{}'", where, v));
    }
    if (sign != std::string_view::npos) {
        int offset = 0;
        auto rest = v.substr(sign + 1);
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), offset);
        if (ec != std::errc() || p != rest.data() + rest.size())
            throw ShaderException(fmt::format("{}: unknown render queue '{}'", where, v));
        value += v[sign] == '+' ? offset : -offset;
    }
    return value;
}

bool ParseOnOff(std::string_view v, const std::string& where) {
    if (v == "on")
        return true;
    if (v == "off")
        return false;
    throw ShaderException(fmt::format("{}: expected on or off, got '{}'", where, v));
}

// Appends the uniforms declared in code to out, reading line by line. Parse calls it once for each
// part of the source with the same list, so out may already hold entries.
void ScanUniforms(std::string_view code, std::vector<ShaderProperty>& out) {
    // The groups are the type, the name, the initial value and the word after a trailing "//
    // default:". A precision qualifier is skipped. The declaration must begin its line and end on
    // it; arrays and several names in one declaration do not match.
    static const std::regex uniform(
        R"(^\s*uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:=\s*([^;]+))?;\s*(?://\s*default:\s*(\w+))?)");
    std::size_t start = 0;
    // The test is <= so that text after the last '\n', even if empty, still gets its turn; the
    // break below then ends the loop.
    while (start <= code.size()) {
        const auto end = code.find('\n', start);
        const std::string line(
            code.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::smatch m;
        if (std::regex_search(line, m, uniform)) {
            const std::string type = m[1], name = m[2];
            ShaderProperty p;
            p.name = name;
            bool known = true;
            if (type == "float")
                p.type = ShaderPropertyType::Float, p.components = 1;
            else if (type == "int")
                p.type = ShaderPropertyType::Int, p.components = 1;
            else if (type == "vec2" || type == "vec3" || type == "vec4")
                p.type = ShaderPropertyType::Vector, p.components = type[3] - '0';
            else if (type == "mat4")
                p.type = ShaderPropertyType::Matrix, p.components = 0;
            else if (type == "sampler2D")
                p.type = ShaderPropertyType::Texture, p.components = 0;
            else
                known = false;
            // Both stages may declare the same uniform. The first declaration found wins, along
            // with its default.
            const bool duplicate =
                std::any_of(out.begin(), out.end(), [&](const ShaderProperty& q) { return q.name == name; });
            // A uniform of another type, such as ivec2, is left out of the list without a message.
            // It still stays in the shader's text.
            if (known && !duplicate && !IsEngineUniform(name)) {
                p.id = Shader::PropertyToID(name);
                // An unreadable initial value only costs a warning. The property is still listed,
                // with the defaultValue it was constructed with.
                if (m[3].matched && p.components > 0 &&
                    !ParseDefault(m[3].str(), p.components, p.defaultValue))
                    Log::Warning("shader uniform '{}': cannot read its initial value '{}'", name, m[3].str());
                if (m[4].matched) {
                    const std::string fallback = m[4];
                    // Other words are ignored, and defaultTexture keeps its initial value.
                    if (fallback == "white" || fallback == "black" || fallback == "gray")
                        p.defaultTexture = fallback;
                }
                out.push_back(std::move(p));
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    // Paths whose failure has been logged, so that a lookup repeated every frame does not flood
    // the log.
    std::set<std::string> reportedMissing;
};
Registry& ShaderRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

// Gives the same id for the same name in every shader, adding the name on first use. Entries are
// never removed, so an id holds for the whole run, even after ClearRegistry.
int Shader::PropertyToID(std::string_view name) {
    auto& n = Names();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end())
        return it->second;
    // The size before the append is the index the name is about to get, so this must come before
    // emplace_back.
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    auto& n = Names();
    std::lock_guard lock(n.mutex);
    static const std::string empty;
    return id > 0 && id < static_cast<int>(n.names.size()) ? n.names[id] : empty;
}

std::shared_ptr<Shader> Shader::Parse(std::string name, std::string_view source) {
    std::shared_ptr<Shader> shader(new Shader());
    shader->SetName(name);
    enum class Section { Shared, Vertex, Fragment };
    Section section = Section::Shared;
    // The shared part ends up in both stages. Index 0 is the vertex stage and 1 the fragment
    // stage, here and in the two arrays below.
    std::string shared, stage[2];
    int stageFirstLine[2] = {0, 0};
    bool seen[2] = {false, false};
    bool fullScreen = false; // in a "#shader vertex fullscreen" section
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        const auto end = source.find('\n', start);
        const auto line =
            source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        const auto trimmed = Trim(line);
        const std::string where = fmt::format("{}:{}", name, lineNumber);
        if (trimmed.starts_with("#shader")) {
            const auto words = Words(trimmed);
            const std::string_view kind = words.size() >= 2 ? words[1] : std::string_view{};
            int index;
            // Each "#shader" line ends the section before it. If the flag stayed set, the code of
            // a following fragment section would be refused as text in the engine's section.
            fullScreen = false;
            if (words.size() == 2 && kind == "vertex")
                index = 0, section = Section::Vertex;
            else if (words.size() == 3 && kind == "vertex" && words[2] == "fullscreen")
                index = 0, section = Section::Vertex, fullScreen = true;
            else if (words.size() == 2 && kind == "fragment")
                index = 1, section = Section::Fragment;
            else
                throw ShaderException(fmt::format(
                    "{}: expected '#shader vertex', '#shader vertex fullscreen' or '#shader fragment'", where));
            if (seen[index])
                throw ShaderException(fmt::format("{}: second '#shader {}' section", where, kind));
            seen[index] = true;
            // The stage's code begins on the line after the "#shader" line; this number goes into
            // the "#line" directive below.
            stageFirstLine[index] = lineNumber + 1;
            // The engine's text becomes the stage here. The lines that follow in this section may
            // only be blank or "//" comments.
            if (fullScreen)
                stage[0] = FullScreenVertex;
        } else if (trimmed.starts_with("#version")) {
            // GLSL wants "#version" ahead of all other code, and the assembled text already begins
            // with one.
            throw ShaderException(fmt::format("{}: '#version' is set by the engine; leave it out", where));
        } else if (section == Section::Shared && trimmed.starts_with("#pragma")) {
            const auto words = Words(trimmed);
            static const std::set<std::string_view> ours = {"blend", "zwrite", "ztest", "cull", "queue"};
            if (words.size() >= 2 && ours.contains(words[1])) {
                if (words.size() != 3)
                    throw ShaderException(fmt::format("{}: '#pragma {}' takes one value", where, words[1]));
                auto& rs = shader->renderState_;
                if (words[1] == "blend") {
                    rs.blend = ParseBlend(words[2], where);
                    // Lets a written "blend off" be told apart from a shader that says nothing
                    // about blending.
                    shader->blendDeclared_ = true;
                } else if (words[1] == "zwrite") {
                    rs.zWrite = ParseOnOff(words[2], where);
                } else if (words[1] == "ztest") {
                    rs.zTest = ParseCompare(words[2], where);
                } else if (words[1] == "cull") {
                    if (words[2] == "off")
                        rs.cull = CullMode::Off;
                    else if (words[2] == "back")
                        rs.cull = CullMode::Back;
                    else if (words[2] == "front")
                        rs.cull = CullMode::Front;
                    else
                        throw ShaderException(fmt::format("{}: unknown cull mode '{}'", where, words[2]));
                } else {
                    rs.queue = ParseQueue(words[2], where);
                }
                shared += '\n'; // keeps line numbers of the shared part
            } else {
                shared.append(line).push_back('\n');
            }
        } else if (fullScreen) {
            if (!trimmed.empty() && !trimmed.starts_with("//"))
                throw ShaderException(
                    fmt::format("{}: a '#shader vertex fullscreen' section is the engine's; write nothing in it", where));
        } else {
            auto& target = section == Section::Shared ? shared : stage[section == Section::Vertex ? 0 : 1];
            // The line is copied untrimmed and each one gets its '\n', so line numbers within a
            // part match the source.
            target.append(line).push_back('\n');
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Tested only after the loop because the two sections may come in either order.
    if (!seen[0])
        throw ShaderException(fmt::format("{}: no '#shader vertex' section", name));
    if (!seen[1])
        throw ShaderException(fmt::format("{}: no '#shader fragment' section", name));

    for (int i = 0; i < 2; ++i) {
        std::string& out = i == 0 ? shader->vertexSource_ : shader->fragmentSource_;
        out = "#version 330 core\n";
        out += EnginePrelude;
        // Restarts the numbering after the engine's lines, so compiler messages about the shared
        // part give the line in the shader's own source.
        out += "#line 1\n";
        out += shared;
        out += fmt::format("#line {}\n", stageFirstLine[i]);
        out += stage[i];
    }
    // The shared part goes first, so its declaration and default win over a repeat in a stage. The
    // engine's prelude is not scanned.
    ScanUniforms(shared, shader->properties_);
    ScanUniforms(stage[0], shader->properties_);
    ScanUniforms(stage[1], shader->properties_);
    return shader;
}

bool Shader::HasProperty(std::string_view name) const {
    return std::any_of(properties_.begin(), properties_.end(), [&](const auto& p) { return p.name == name; });
}

// The pointer leads into this shader's own list, so it must not be used after the shader is gone.
// Returns null when no property has the id.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : properties_)
        if (p.id == id)
            return &p;
    return nullptr;
}

bool Shader::IsSupported() const {
    auto* device = GraphicsDevice::Current();
    // With no device there is nothing to ask, so the shader counts as supported, for example in a
    // headless run.
    return device == nullptr || device->IsShaderSupported(*this);
}

std::shared_ptr<Shader> Shader::Find(std::string_view path) {
    RegisterRenderContentLoaders();
    auto& r = ShaderRegistry();
    {
        // The lock covers only the lookup and is released before loading. The mutex is not
        // recursive, so a load that came back to Find or Register while it was held would
        // deadlock.
        std::lock_guard lock(r.mutex);
        if (auto it = r.shaders.find(std::string(path)); it != r.shaders.end())
            return it->second;
    }
    auto shader = Resources::Load<Shader>(path);
    std::lock_guard lock(r.mutex);
    if (!shader) {
        // insert reports true only the first time, so a missing path is logged once. The failure
        // itself is not stored: the next Find tries to load again and succeeds if the shader is
        // there by then.
        if (r.reportedMissing.insert(std::string(path)).second)
            Log::Error("Shader '{}' could not be found under {}", path, Resources::Root().string());
        return nullptr;
    }
    r.shaders[std::string(path)] = shader;
    return shader;
}

// Later calls to Find with this path return this shader without loading anything. An earlier entry
// is replaced, but whoever already holds the old shader keeps it through the shared pointer.
void Shader::Register(std::string path, std::shared_ptr<Shader> shader) {
    auto& r = ShaderRegistry();
    std::lock_guard lock(r.mutex);
    r.shaders[std::move(path)] = std::move(shader);
}

// After this, Find loads shaders anew and may log a missing path once more. Shaders still held
// elsewhere live on.
void Shader::ClearRegistry() {
    auto& r = ShaderRegistry();
    std::lock_guard lock(r.mutex);
    r.shaders.clear();
    r.reportedMissing.clear();
}

} // namespace Engine
