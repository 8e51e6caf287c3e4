// The Reality of a save of 300 charts, the merged records the song list sorts by, and decoding a
// long input trace.
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Ranking/Reality.h"
#include "src/Ranking/Replay/ReplayRecords.h"

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and shared by the benchmarks after that, so the catalogue is also
// initialised only once.
Model::PlayerFileModel& Save() {
    static Model::PlayerFileModel save = [] {
        using namespace General::Catalogue;
        auto chapter = std::make_shared<ChapterData>();
        chapter->ChapterID = "All";
        Model::PlayerFileModel m;
        for (int i = 0; i < 300; ++i) {
            const std::string id = "chart-" + std::to_string(i);
            auto song = std::make_shared<BeatmapObject>();
            song->SongID = "song-" + std::to_string(i);
            BeatmapObject::DifficultyObject c;
            c.BeatmapID = id;
            c.Difficulty = "Clear";
            // Difficulties cycle through "1" to "12": chart 0 and chart 12 both get "1".
            c.DifficultyValue = std::to_string(1 + i % 12);
            c.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
            song->Levels.push_back(c);
            chapter->Songs.push_back(song);
            auto r = std::make_shared<Model::SongRecord>();
            r->BeatmapID = id;
            // Spreads the scores over 700000 to 1009999 in a repeatable way: i = 39 gives 1008841,
            // then i = 40 wraps to 706760. Every third record goes to the V2 list, 100 in all, and
            // the other 200 to V3, so no chart is in both.
            r->BestScore = 700000 + (i * 7919) % 310000;
            (i % 3 == 0 ? m.SongRecordsV2 : m.SongRecordsV3)->push_back(r);
        }
        BeatmapUtils::Initialize({chapter});
        return m;
    }();
    return save;
}

void BM_RealityOfSave(benchmark::State& state) {
    auto& save = Save();
    for (auto _ : state) benchmark::DoNotOptimize(Ranking::RealityCalculator::Reality(save));
}
BENCHMARK(BM_RealityOfSave);

// The manager is made before the loop, leaving only the call for the records in the measured time.
void BM_AllMergedRecords(benchmark::State& state) {
    auto& save = Save();
    PlayerFile::PlayerFileScoreManager manager(save.SongRecordsV2, save.SongRecordsV3);
    for (auto _ : state) benchmark::DoNotOptimize(manager.GetAllRecords());
}
BENCHMARK(BM_AllMergedRecords);

// Encodes 20,000 entries once up front, so the loop measures decoding alone. The fourth field
// grows by 0.001 per entry, up to about 20, while the smaller fields cycle with periods of 3, 10
// and 400.
void BM_DecodeInputTrace(benchmark::State& state) {
    std::vector<Ranking::Replay::TraceEntry> entries;
    for (int i = 0; i < 20000; ++i)
        entries.push_back({1, static_cast<std::uint8_t>(i % 3), i * 1000LL, i * 0.001f, i % 10, (i % 400) * 1.0f, 0});
    const auto bytes = Ranking::Replay::ReplayRecords::WriteInputTrace(entries, 1000000000);
    for (auto _ : state) benchmark::DoNotOptimize(Ranking::Replay::ReplayRecords::DecodeInputTrace(bytes));
}
BENCHMARK(BM_DecodeInputTrace);

} // namespace
