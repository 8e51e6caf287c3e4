// Ranking::ReplayDownload: the bytes of a score's replay file, read from the records folder or,
// for a cloud link while signed in, downloaded through the cloud client.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Ranking/Replay/ReplayFiles.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Ranking {

struct ReplayDownload {
    // A local link reads its file. A cloud link fails with "online replay loading is not
    // allowed." without allowOnline (before any request); otherwise, while signed in, the
    // service names the replay's file, which is downloaded and kept as "replay-<GUID>" in the
    // temporary cache. Other failures propagate.
    static Engine::Task<std::vector<std::uint8_t>> ReadReplayFile(Corvik::Storage::Model::ScoreModel score,
                                                                  bool allowOnline);
    static Engine::Task<Replay::ReplayModel> LoadReplayFile(Corvik::Storage::Model::ScoreModel score, bool allowOnline);
};

} // namespace Ranking
