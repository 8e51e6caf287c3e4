// Hot paths of the local databases: typed key-value reads, inserting play records, a chart's score page.
#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Corvik/Storage/StorageService.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corvik::Storage::KVStoreService;
using Corvik::Storage::StorageService;
using Corvik::Storage::Model::ScoreModel;

// A temporary folder, removed when dropped.
struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvik-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

std::string ChartId(int chart) {
    return std::string("chapter.song").append(std::to_string(chart)).append(".hard");
}

ScoreModel Record(int i, int charts) {
    ScoreModel s;
    s.ChartID = ChartId(i % charts);
    s.Username = "player";
    s.Grade = "SS";
    s.Score = (i * 7919) % 1000000;
    s.ScoreAccuracy = 0.97;
    s.ChartEnv = "{\"mirror\":\"0\"}";
    return s;
}

// Reads of a store holding 1000 keys, as the game reads flags and settings.
void BM_KVRead(benchmark::State& state) {
    Folder folder;
    StorageService service((folder.path / "saves.db").string());
    service.KVInit();
    KVStoreService store(service);
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back(std::string("key.").append(std::to_string(i)));
        store.SetInt(keys.back(), i);
    }
    std::int64_t sum = 0;
    int i = 0;
    for (auto _ : state) {
        sum += store.GetInt(keys[i++ % 1000], 0);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KVRead)->Iterations(100000);

// Inserting 10,000 play records one by one, each its own transaction as at the end of a play.
void BM_AddScores(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        auto store = std::make_unique<StorageService>((folder->path / "data.db").string());
        store->ScoresInit();
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            ScoreModel s = Record(i, 100);
            store->AddScore(s);
        }
        state.PauseTiming();
        store.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_AddScores)->Unit(benchmark::kMillisecond)->Iterations(2);

// The best 50 scores of one chart among 10,000 records of 100 charts, as the song list asks.
void BM_ChartScorePage(benchmark::State& state) {
    Folder folder;
    StorageService store((folder.path / "data.db").string());
    store.ScoresInit();
    for (int i = 0; i < 10000; ++i) {
        ScoreModel s = Record(i, 100);
        store.AddScore(s);
    }
    int chart = 0;
    for (auto _ : state) {
        auto page = store.GetScoresByChartIDOrderByScoreDesc(ChartId(chart++ % 100), 0, 50);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_ChartScorePage)->Unit(benchmark::kMicrosecond);

} // namespace
