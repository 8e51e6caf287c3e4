// GameLock requirement texts: what an unlock condition, or a whole group, asks of the player, as
// localised lines (met conditions struck through with "<s>…</s>").
#pragma once

#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Translation/LanguageManager.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace GameLock {

// Where a requirement text is shown; a chart source names the chart's difficulty in the text.
struct GameLockContext {
    enum class SourceType : std::int32_t { Chart = 0, Chapter = 1, Story = 2 };
    SourceType Source = SourceType::Chapter;
    // For Chart: the chart record (a copy); none from the chapter carousel.
    std::optional<General::Catalogue::BeatmapObject::DifficultyObject> Invoker;
};

// A parameter that cannot be rendered (an unknown episode, a RedeemID, an Accuracy that is no number).
class GameLockTextException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A story episode as the texts name it.
struct GameLockEpisodeInfo {
    std::string ChapterSubTitle, ChapterTitle, Title;
};

// The hint of a type: "@" + a localisation key, or a text shown unchanged.
const std::string& RequirementHint(UnlockConditionType type);

// The text of one condition (the condition's RequirementText); context may be none.
std::string RequirementText(const GameLockConfig::UnlockCondition& condition, const GameLockContext* context);
// The group as lines "· " + text (struck through when met; Redeem conditions left out), with a
// "Term.Or" line between alternatives; every line ends with "\n".
std::string RequirementText(const GameLockConfigGroup& group, const GameLockContext* context);
// Adds the arguments of one parameter to args, numbered per type by tick (first no suffix, then
// "2", "3"…). Throws GameLockTextException for a parameter that cannot be rendered and the
// catalogue's error for an unknown chart or song.
void ParseParameter(const GameLockData::ParameterData& parameter, Translation::LangArgs& args,
                    std::map<GameLockParameterType, int>& tick);

// The seam the story code installs (main thread): the episode of a key. Until then there is none, so
// an Episode parameter cannot be rendered. Song titles follow the player's title policy.
void SetEpisodeLookup(std::function<std::optional<GameLockEpisodeInfo>(std::string_view)> lookup);

} // namespace GameLock
