// Benchmarks of the sweet-dream mode's per-frame and per-note work: the mode's frame with a buff
// column of eight views (ticks, layout, HP display), and one judged note's damage through the
// driver chain with an off-field driver behind the chosen character.
#include "engine/platform/PlayerPrefs.h"
#include "src/Characters/BuffHandlers.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/GamePlay/HitObject.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Characters::SweetDreamMode;

// A fresh folder removed at the end.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "characters-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A sweet-dream play of Susan Dream with the Arcadia assist, its secret store in a fresh folder.
class Play {
public:
    Play() {
        std::filesystem::create_directories(folder_.Path() / "private");
        std::filesystem::create_directories(folder_.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder_.Path() / "prefs.json");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"daziv_arcadia_boost"});
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, true);
        Modifiers::ModifierManager::SetCache();
        SweetDreamMode::CurrentID = {"susan", "dream"};
        SweetDreamMode::StartPlay({"Cloudburst", 7.6f, 3.2f});
        for (int i = 0; i < 8; ++i)
            SweetDreamMode::_buffManager->Create(nullptr, "icon", 1e6f, 0, i % 2 == 0).TryTrigger();
    }
    ~Play() {
        SweetDreamMode::EndPlay();
        Characters::BuffHandlerManager::Instance().Clear();
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
        Modifiers::ModifierManager::SetCache();
        Storage::VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }

private:
    Folder folder_;
};

void BM_SweetDreamFrame(benchmark::State& state) {
    Play play;
    float t = 1;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        SweetDreamMode::Instance().Frame(1.0f / 60.0f, true, t, 1e6f);
    }
    benchmark::DoNotOptimize(SweetDreamMode::Display().Number);
}
BENCHMARK(BM_SweetDreamFrame);

void BM_SweetDreamDamageChainAndGardenFactor(benchmark::State& state) {
    Play play;
    GamePlay::TapController note;
    float sum = 0;
    for (auto _ : state) {
        sum += SweetDreamMode::Instance().OnDamage(GamePlay::JudgeLevel::Miss, 8.0f, note);
        sum += SweetDreamMode::GetGardenBoost();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SweetDreamDamageChainAndGardenFactor);

} // namespace
