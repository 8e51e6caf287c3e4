// Util::GameRules::PlayBackUtils: the message shown when a replay cannot be played back.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"

#include <string>
#include <string_view>

namespace Util::GameRules {

struct PlayBackUtils {
    // A one-button box "nouns.general.info" with the localised "playback.corruption.tip" (its
    // arguments "scoreId" = the record's OnlineID and "errorCode" = error) and "General.Confirm";
    // once the box is gone and backToMainMenu is set, the result screen is left if one is open.
    static void ReportError(const Corvik::Storage::Model::ScoreModel& score, std::string_view error,
                            bool backToMainMenu);
    // The box's content. The record id and the error text are outside text: they travel as
    // template arguments, whose braces the localisation never expands.
    static std::string ErrorContent(std::string_view scoreId, std::string_view error);
};

} // namespace Util::GameRules
