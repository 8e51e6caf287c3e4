// Play::InstallReplayStart: the ranking screen's replay button wired to the play's replay device.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Judgements/PlayBack.h"

namespace Play {

// Sets the ranking screen's LoadPlayBack (the replay file read and unpacked as before, then
// converted and handed with the score to PlayBackHandler) and SetPlayBackEnabled (which also
// switches PlayBackHandler::IsEnabled), and switches replay playback off when a replayed play
// ends or is left: it wraps ResultHandOver's Summary and Back, so call it after those are set.
void InstallReplayStart();

// The replay error box: "playback.corruption.tip" with the score's online id and the error code,
// through the ranking screen's message box.
void ReportPlayBackError(const Corvik::Storage::Model::ScoreModel& score,
                         const Judgements::PlayBackError& error);

} // namespace Play
