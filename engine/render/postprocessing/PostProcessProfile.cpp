// Profiles: copies, the JSON profile format and its content loader.
#include "engine/render/postprocessing/PostProcessProfile.h"

#include "engine/content/Resources.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace Engine {

namespace {
// Keeps a profile's effect settings, at most one object per kind, and converts them from and to
// versioned JSON text. Parse builds a new profile through Add and fills it parameter by parameter;
// ToJson walks the same parameter lists, so both directions share their names. Loading by resource
// path ends in Parse as well, through a loader registered at program start.
constexpr std::string_view FormatName = "orvane.postprocessing";
constexpr int FormatVersion = 1;
} // namespace

// version_ is not copied: the new profile starts again at 1, so version numbers are comparable
// only within one profile.
PostProcessProfile::PostProcessProfile(const PostProcessProfile& other) : name_(other.name_) {
    for (const auto& s : other.settings_)
        settings_.push_back(s->Clone());
}

PostProcessEffectSettings* PostProcessProfile::Find(PostProcessEffectKind kind) const {
    for (const auto& s : settings_)
        if (s->Kind() == kind)
            return s.get();
    return nullptr;
}

// The returned reference survives later additions, because the vector holds pointers and growing
// it does not move the settings themselves. Removing that kind ends its life. An existing entry is
// returned with its values and the version untouched.
PostProcessEffectSettings& PostProcessProfile::Add(PostProcessEffectKind kind) {
    if (auto* existing = Find(kind))
        return *existing;
    settings_.push_back(PostProcessEffectSettings::Create(kind));
    ++version_;
    return *settings_.back();
}

bool PostProcessProfile::Remove(PostProcessEffectKind kind) {
    for (auto it = settings_.begin(); it != settings_.end(); ++it)
        if ((*it)->Kind() == kind) {
            settings_.erase(it);
            ++version_;
            return true;
        }
    return false;
}

// Works strictly: an unknown effect, parameter or field is an error, not something to skip. The
// profile is returned only once all of it has been read, so a caller never gets a half-filled one.
std::shared_ptr<PostProcessProfile> PostProcessProfile::Parse(std::string name, std::string_view text) {
    // Only builds the exception; each caller has to throw it.
    auto fail = [&](const std::string& what) -> PostProcessProfileException {
        return PostProcessProfileException("post-processing profile " + name + ": " + what);
    };
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw fail(std::string("not JSON (") + e.what() + ")");
    }
    if (!root.is_object())
        throw fail("the top level must be an object");
    if (root.value("format", std::string()) != FormatName)
        throw fail("\"format\" must be \"" + std::string(FormatName) + "\"");
    const auto version = root.find("version");
    // The type is tested before get, so a string is reported as a wrong version. A version written
    // as 1.0 is refused too, since it parses as a floating-point number.
    if (version == root.end() || !version->is_number_integer() || version->get<int>() != FormatVersion)
        throw fail("\"version\" must be " + std::to_string(FormatVersion));
    auto profile = std::make_shared<PostProcessProfile>();
    profile->SetName(name);
    const auto effects = root.find("effects");
    // A profile without "effects" is valid and simply empty.
    if (effects == root.end())
        return profile;
    if (!effects->is_object())
        throw fail("\"effects\" must be an object");
    for (const auto& [effectName, body] : effects->items()) {
        PostProcessEffectKind kind;
        if (!PostProcessEffectSettings::KindFromName(effectName, kind))
            throw fail("unknown effect \"" + effectName + "\"");
        if (!body.is_object())
            throw fail("effect \"" + effectName + "\" must be an object");
        PostProcessEffectSettings& settings = profile->Add(kind);
        for (const auto& [key, entry] : body.items()) {
            // "active" belongs to the effect itself and holds a bare boolean, so it is handled
            // before the parameter lookup, which expects an object.
            if (key == "active") {
                if (!entry.is_boolean())
                    throw fail(effectName + ".active must be true or false");
                settings.active = entry.get<bool>();
                continue;
            }
            ParameterOverrideBase* parameter = nullptr;
            for (const auto& [parameterName, p] : settings.Parameters())
                if (parameterName == key)
                    parameter = p;
            if (!parameter)
                throw fail("effect \"" + effectName + "\" has no parameter \"" + key + "\"");
            if (!entry.is_object())
                throw fail(effectName + "." + key + " must be an object with \"override\" and \"value\"");
            try {
                // Both fields are optional. One that is absent leaves the neutral state from Add,
                // so a value can be given without switching its override on.
                for (const auto& [field, value] : entry.items()) {
                    if (field == "override") {
                        if (!value.is_boolean())
                            throw std::runtime_error("\"override\" must be true or false");
                        parameter->overrideState = value.get<bool>();
                    } else if (field == "value") {
                        parameter->ReadJson(value);
                    } else {
                        throw std::runtime_error("unknown field \"" + field + "\"");
                    }
                }
            } catch (const std::exception& e) {
                throw fail(effectName + "." + key + ": " + e.what());
            }
        }
    }
    return profile;
}

std::string PostProcessProfile::ToJson() const {
    // The ordered type keeps keys as inserted, so the header fields come first and effects follow
    // in the order they were added, which keeps the text stable between saves.
    nlohmann::ordered_json root;
    root["format"] = FormatName;
    root["version"] = FormatVersion;
    root["effects"] = nlohmann::ordered_json::object();
    for (const auto& s : settings_) {
        nlohmann::ordered_json effect;
        effect["active"] = s->active;
        // Parameters that are not overridden are written too, with their flag, so their values
        // survive a round trip.
        for (const auto& [parameterName, p] : s->Parameters()) {
            nlohmann::json value;
            p->WriteJson(value);
            effect[parameterName] = {{"override", p->overrideState}, {"value", value}};
        }
        root["effects"][std::string(s->Name())] = std::move(effect);
    }
    return root.dump(2);
}

void RegisterPostProcessContentLoader() {
    static std::once_flag once;
    // Guards against a second registration, even when two threads arrive together.
    std::call_once(once, [] {
        Resources::RegisterLoader<PostProcessProfile>({".json"}, [](const LoadedFile& file) {
            auto path = file.path;
            // The profile is named by its resource path without the extension:
            // "Shaders/Bloom.json" becomes "Shaders/Bloom". A path that lacks the extension is
            // left whole.
            if (path.ends_with(file.extension))
                path.resize(path.size() - file.extension.size());
            return PostProcessProfile::Parse(path, file.bytes);
        });
    });
}

namespace {
// Loads through Resources work as soon as the render library is linked in.
const struct ProfileLoaderRegistration {
    // Runs during static initialisation, so RegisterLoader has to work before main begins. A later
    // explicit call does nothing more.
    ProfileLoaderRegistration() { RegisterPostProcessContentLoader(); }
} registration;
} // namespace

} // namespace Engine
