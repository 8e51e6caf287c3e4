// Ranking::ReplayDownload: local and cloud replay files.
#include "src/Ranking/AfterPlay/ReplayDownload.h"

#include "src/Integration/Cirrova.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Util/Guid.h"

#include <filesystem>
#include <fstream>

namespace Ranking {

namespace fs = std::filesystem;

// A local link is answered before allowOnline is looked at, so the flag restricts cloud links
// only. The cloud path makes two requests in sequence, keeps a copy on disk and returns the bytes
// held in memory.
Engine::Task<std::vector<std::uint8_t>> ReplayDownload::ReadReplayFile(Corvik::Storage::Model::ScoreModel score,
                                                                       bool allowOnline) {
    const bool login = Integration::Cirrova::IsEnableAndLogin();
    const auto where = Replay::ReplayFiles::ParseReplayTypeAndUrl(
        score.InputData, PlatformControl::PlatformPathUtil::StoragePath(), login);
    if (where.Type == Replay::ReplayType::LocalFilePath) co_return Replay::ReplayFiles::ReadReplayFile(score, false);
    if (!allowOnline) throw Replay::ReplayInvalidOperationException("online replay loading is not allowed.");
    // The second request needs the FileUrl that the first one returns, so the two cannot run side
    // by side.
    const auto info = co_await Integration::Cirrova::Client().GetReplayInfo({}, where.Url);
    const std::string bytes = co_await Integration::Cirrova::Client().DownloadFile({}, info.FileUrl);
    // A new GUID for each download keeps two downloads of the same replay from writing to one
    // file.
    const fs::path cache = fs::path(PlatformControl::PlatformPathUtil::TemporaryCachePath()) /
                           ("replay-" + Util::Guid::NewGuid());
    fs::create_directories(cache.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is closed before the
    // task completes.
    std::ofstream(cache, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    co_return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Engine::Task<Replay::ReplayModel> ReplayDownload::LoadReplayFile(Corvik::Storage::Model::ScoreModel score,
                                                                 bool allowOnline) {
    co_return Replay::ReplayFiles::UnpackReplay(co_await ReadReplayFile(std::move(score), allowOnline));
}

} // namespace Ranking
