// The parse environment and the parse of packed chart bytes.
#include "src/Charts/BeatmapNative.h"

#include "src/Corvik/Beatmaps/CorvikBeatmap.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Charts {

namespace {

// Numbers in the general format of the culture "en": the shortest text that reads back.
template <typename Number> std::string General(Number value) { return fmt::format("{}", value); }

// Empty text counts as blank. Only these six ASCII characters are skipped, so a Unicode space
// makes the text non-blank.
bool IsBlank(const std::string& text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    return true;
}

} // namespace

ParseEnvironment BeatmapNative::GenerateEnv(const ParseEnvironmentSource& source,
                                            const std::optional<std::string>& audioState) {
    ParseEnvironment env;
    // Fifteen keys are added on every call and the audio state may add one more, so the vector
    // does not regrow.
    env.reserve(16);
    env.emplace_back("time", General(source.LocalTimeMilliseconds));
    env.emplace_back("system.screen_width", std::to_string(source.ScreenWidth));
    env.emplace_back("system.screen_height", std::to_string(source.ScreenHeight));
    env.emplace_back("stage.width", std::to_string(source.StageWidth));
    env.emplace_back("stage.height", std::to_string(source.StageHeight));
    env.emplace_back("user.note_scale", General(source.NoteScale));
    env.emplace_back("user.flow_speed", General(source.FlowSpeed));
    // Without a nickname both name keys are still present, with empty text, so a lookup finds them
    // either way.
    const std::string name = source.Nickname.value_or("");
    env.emplace_back("user.name", name);
    env.emplace_back("user.nickname", name);
    // The fallback replaces the culture as a whole. A culture that is set is used as it stands,
    // even if one of its codes is empty.
    const ParseEnvironmentSource::Culture culture =
        source.Language.value_or(ParseEnvironmentSource::Culture{"en", "en", "US", "Latn"});
    env.emplace_back("user.culture.bcp47", culture.IETFLabel);
    // The same tag is stored under three keys, so a lookup by any of these spellings gets the same
    // value; dropping one would leave charts that use it without a value.
    env.emplace_back("user.culture.ieft_label", culture.IETFLabel);
    env.emplace_back("user.culture.ietf_label", culture.IETFLabel);
    env.emplace_back("user.culture.language", culture.ISO639Language);
    env.emplace_back("user.culture.region", culture.ISO3166_1Alpha2Region);
    env.emplace_back("user.culture.script", culture.ISO15924Script);
    if (audioState && !IsBlank(*audioState)) {
        env.emplace_back("game.audio.state", *audioState);
    }
    return env;
}

std::string BeatmapNative::ToJson(const ParseEnvironment& env) {
    // The ordered JSON type keeps keys as inserted, whereas the plain one would sort them and
    // change the stored record. A repeated key would keep its first place and take the last value.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : env) {
        json[key] = value;
    }
    // Text that is not valid UTF-8 (a nickname cut in the middle of a character) is kept with
    // replacement characters rather than failing the record.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Corvik::Beatmaps::BeatmapContext::EnvironmentMap BeatmapNative::ToMap(const ParseEnvironment& env) {
    Corvik::Beatmaps::BeatmapContext::EnvironmentMap map;
    for (const auto& [key, value] : env) {
        // The last value wins for a repeated key, as in ToJson, so the parser and the stored
        // record agree on the values.
        map.insert_or_assign(key, value);
    }
    return map;
}

Corvik::Beatmaps::BeatmapModel BeatmapNative::LoadFromPackedBeatmap(std::span<const std::uint8_t> inputData,
                                                                    const ParseEnvironment& env) {
    // Built once on the first call and shared by later ones, which works because the lambda
    // captures nothing and acts only on the context passed in.
    static const Corvik::Beatmaps::CorvikBeatmap::Configurer configurer =
        [](Corvik::Beatmaps::BeatmapContext& context) { context.SetCompressedInput(true); };
    auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(inputData, ToMap(env), configurer);
    // The model is moved into a local before the context is disposed, so the returned chart does
    // not depend on a later read from the context.
    Corvik::Beatmaps::BeatmapModel model = context->TakeMap();
    context->Dispose();
    return model;
}

} // namespace Charts
