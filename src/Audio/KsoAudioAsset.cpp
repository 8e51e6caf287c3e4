// Song audio assets: plain recordings and selector documents.
#include "src/Audio/KsoAudioAsset.h"

#include "engine/content/Resources.h"
#include "src/Audio/AudioSelectors.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <mutex>
#include <set>

namespace Audio {

namespace {

using nlohmann::json;
using Sonvare::Model::KsoAudio;

// Turns song audio files into KsoAudio objects. RegisterLoader ties two extensions to the content
// system: a .kso file becomes one clip, and a .ksoaudio file goes through Parse, which hands its
// JSON to Build. Build picks the selector by "Type", checks the keys and fills the fields through
// the small readers above it, while Recording asks the resolver for each named audio. The
// registered resolver loads through the same content system, so a selector may name another
// selector, and the per-thread reading list bounds that recursion.
constexpr std::string_view BuiltInScheme = "resources:///";

// Being noreturn, it lets functions such as ModifierNamed and Build end on a failure without a
// return value.
[[noreturn]] void Fail(const std::string& what) { throw KsoAudioFormatException("Song audio document: " + what); }

// The keys of object at where, none of them unknown, all of required present.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<std::string_view> required,
               std::initializer_list<std::string_view> optional = {}) {
    if (!object.is_object())
        Fail(where + " is not an object");
    // Unknown keys are refused before missing ones are looked for, so a misspelt "Normalaudio" is
    // reported as an unknown field and not as a missing "NormalAudio".
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const auto name : required)
            known = known || key == name;
        for (const auto name : optional)
            known = known || key == name;
        if (!known)
            Fail(fmt::format("{} has an unknown field \"{}\"", where, key));
    }
    for (const auto name : required)
        if (!object.contains(name))
            Fail(fmt::format("{} has no \"{}\"", where, name));
}

std::string Text(const json& object, std::string_view key, const std::string& where) {
    // at() raises the JSON library's own exception for a missing key, so callers first make sure
    // the key exists, through CheckKeys or contains.
    const json& value = object.at(std::string(key));
    if (!value.is_string())
        Fail(fmt::format("{}.{} is not a text", where, key));
    return value.get<std::string>();
}

std::shared_ptr<KsoAudio> Recording(const json& object, std::string_view key, const std::string& where,
                                    const KsoAudioAsset::Resolver& resolve) {
    const std::string uri = Text(object, key, where);
    // The size test refuses the bare scheme, which would otherwise pass on as an empty path.
    if (!uri.starts_with(BuiltInScheme) || uri.size() == BuiltInScheme.size())
        Fail(fmt::format("{}.{} \"{}\" is not a built-in resource (\"resources:///…\")", where, key, uri));
    std::shared_ptr<KsoAudio> audio;
    try {
        // Without a resolver the result is null, which ends in the "names no song audio" failure
        // below.
        audio = resolve ? resolve(uri) : nullptr;
    } catch (const KsoAudioFormatException&) {
        // A format error raised by the resolver keeps its own message instead of being wrapped as
        // a load failure.
        throw;
    } catch (const std::exception& e) {
        Fail(fmt::format("{}.{} \"{}\" cannot be loaded: {}", where, key, uri, e.what()));
    }
    if (!audio)
        Fail(fmt::format("{}.{} \"{}\" names no song audio", where, key, uri));
    return audio;
}

AudioBaseOnTime::TimeOfDay Time(const json& object, std::string_view key, const std::string& where) {
    const json& value = object.at(std::string(key));
    if (!value.is_array() || value.size() != 3)
        Fail(fmt::format("{}.{} is not [hours, minutes, seconds]", where, key));
    // Each part must be below its limit plus 1, so fractions pass: 59.5 seconds is accepted and 60
    // is not. Hours go up to but not including 25, which admits [24, 0, 0].
    constexpr float Limits[3] = {24, 59, 59};
    AudioBaseOnTime::TimeOfDay time{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number())
            Fail(fmt::format("{}.{} is not [hours, minutes, seconds]", where, key));
        const double part = value[i].get<double>();
        if (!std::isfinite(part) || part < 0 || part >= Limits[i] + 1)
            Fail(fmt::format("{}.{} has a part out of range", where, key));
        time[i] = static_cast<float>(part);
    }
    return time;
}

const json& List(const json& object, std::string_view key, const std::string& where) {
    const json& value = object.at(std::string(key));
    if (!value.is_array())
        Fail(fmt::format("{}.{} is not a list", where, key));
    // Tested before an entry is read, so an oversized Periods list fails before its recordings are
    // loaded. Exactly 64 entries still pass.
    if (value.size() > KsoAudioAsset::MaxListEntries)
        Fail(fmt::format("{}.{} has more than {} entries", where, key, KsoAudioAsset::MaxListEntries));
    return value;
}

Modifiers::Modifier ModifierNamed(const json& value, const std::string& where) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        // Compares the exact spelling with ToString of each value from 0 to ModifierCount - 1. The
        // enum therefore has to stay contiguous from 0, and a new modifier is accepted once the
        // count and ToString cover it.
        for (std::int32_t i = 0; i < Modifiers::ModifierCount; ++i) {
            const auto modifier = static_cast<Modifiers::Modifier>(i);
            if (Modifiers::ToString(modifier) == name)
                return modifier;
        }
        Fail(fmt::format("{} names no modifier \"{}\"", where, name));
    }
    Fail(where + " is not a modifier name");
}

// Matches the exact spelling, so "flash" is refused. A new reveal type needs its own case here
// before documents can name it.
RevealOnceAudio::RevealType RevealTypeNamed(const std::string& name, const std::string& where) {
    if (name == "Astonishing")
        return RevealOnceAudio::RevealType::Astonishing;
    if (name == "Flash")
        return RevealOnceAudio::RevealType::Flash;
    if (name == "LifeGarden")
        return RevealOnceAudio::RevealType::LifeGarden;
    Fail(fmt::format("{} names no reveal type \"{}\"", where, name));
}

std::shared_ptr<KsoAudio> Build(const json& doc, const KsoAudioAsset::Resolver& resolve) {
    if (!doc.is_object())
        Fail("the document is not an object");
    if (!doc.contains("Type"))
        Fail("the document has no \"Type\"");
    const std::string type = Text(doc, "Type", "the document");
    const std::string where = type;
    if (type == "AudioBaseOnModifier") {
        // "Type" was read already but still has to be listed, because CheckKeys refuses a field it
        // is not told of.
        CheckKeys(doc, where, {"Type", "TriggerOn", "NormalAudio", "AnomalyAudio"});
        auto audio = std::make_shared<AudioBaseOnModifier>();
        const json& triggers = List(doc, "TriggerOn", where);
        // An empty list is accepted, and a modifier named twice is stored twice.
        for (std::size_t i = 0; i < triggers.size(); ++i)
            audio->TriggerOn.push_back(ModifierNamed(triggers[i], fmt::format("{}.TriggerOn[{}]", where, i)));
        audio->NormalAudio = Recording(doc, "NormalAudio", where, resolve);
        audio->AnomalyAudio = Recording(doc, "AnomalyAudio", where, resolve);
        return audio;
    }
    if (type == "AudioBaseOnTime") {
        CheckKeys(doc, where, {"Type", "DefaultPeriod"}, {"Periods"});
        auto audio = std::make_shared<AudioBaseOnTime>();
        // Periods are optional while DefaultPeriod is required. Entries keep their document order,
        // and start and end are not compared here, so a period from 22:00 to 06:00 passes.
        if (doc.contains("Periods")) {
            const json& periods = List(doc, "Periods", where);
            for (std::size_t i = 0; i < periods.size(); ++i) {
                const std::string at = fmt::format("{}.Periods[{}]", where, i);
                CheckKeys(periods[i], at, {"StartTime", "EndTime", "AudioFile", "State"});
                // Braced initialisers are evaluated left to right, so a bad StartTime or EndTime
                // is reported before the recording is loaded.
                audio->Periods.push_back({Time(periods[i], "StartTime", at), Time(periods[i], "EndTime", at),
                                          Recording(periods[i], "AudioFile", at, resolve),
                                          Text(periods[i], "State", at)});
            }
        }
        const std::string at = where + ".DefaultPeriod";
        const json& period = doc.at("DefaultPeriod");
        CheckKeys(period, at, {"AudioFile", "State"});
        audio->DefaultPeriod = {Recording(period, "AudioFile", at, resolve), Text(period, "State", at)};
        return audio;
    }
    if (type == "RevealOnceAudio") {
        CheckKeys(doc, where, {"Type", "RevealType", "Revealing", "Normal"});
        auto audio = std::make_shared<RevealOnceAudio>();
        audio->Type = RevealTypeNamed(Text(doc, "RevealType", where), where + ".RevealType");
        audio->Revealing = Recording(doc, "Revealing", where, resolve);
        audio->Normal = Recording(doc, "Normal", where, resolve);
        return audio;
    }
    if (type == "DovezevureAudio") {
        CheckKeys(doc, where, {"Type", "NormalAudio", "AnomalyAudio"});
        auto audio = std::make_shared<DovezevureAudio>();
        audio->NormalAudio = Recording(doc, "NormalAudio", where, resolve);
        audio->AnomalyAudio = Recording(doc, "AnomalyAudio", where, resolve);
        return audio;
    }
    Fail(fmt::format("unknown type \"{}\"", type));
}

// The selectors being read on this thread, outermost first: a document met again is a cycle.
thread_local std::vector<std::string> reading;

} // namespace

std::shared_ptr<KsoAudio> KsoAudioAsset::Parse(std::string_view text, const Resolver& resolve) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > MaxDocumentBytes)
        Fail(fmt::format("the document is larger than {} bytes", MaxDocumentBytes));
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Rethrown as KsoAudioFormatException, so that text which is not JSON reaches the caller
        // as the same type as a wrong field.
        Fail(std::string("not JSON: ") + e.what());
    }
    return Build(doc, resolve);
}

void KsoAudioAsset::RegisterLoader() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::Resources::RegisterLoader<KsoAudio>({".kso", ".ksoaudio"}, [](const Engine::LoadedFile& file) {
            // A plain recording returns here and so never counts towards the nesting limit. The
            // clip gets its own copy of the file's bytes.
            if (file.extension != ".ksoaudio")
                return std::make_shared<KsoAudio>(Sonvare::Model::KsoAudioClip::FromRawBytes(
                    std::make_shared<const std::vector<std::uint8_t>>(file.Data().begin(), file.Data().end())));
            // Counts the selectors already open on this thread, before this one is added: with a
            // limit of 4, a fifth nested selector fails.
            if (reading.size() >= static_cast<std::size_t>(MaxNesting))
                Fail(fmt::format("selectors nest deeper than {} at \"{}\"", MaxNesting, file.path));
            // Catches indirect cycles too: if a names b and b names a, the list holds a and b when
            // a comes up again. Paths are compared as text.
            for (const auto& outer : reading)
                if (outer == file.path)
                    Fail(fmt::format("\"{}\" names itself", file.path));
            reading.push_back(file.path);
            // Removes the path on the way out, also when Parse throws. A leftover entry would make
            // a later load of the same file on this thread fail as a cycle.
            struct Pop {
                ~Pop() { reading.pop_back(); }
            } pop;
            return Parse(file.bytes, [](const std::string& uri) {
                return Engine::Resources::LoadOrThrow<KsoAudio>(std::string_view(uri).substr(BuiltInScheme.size()));
            });
        });
    });
}

} // namespace Audio
