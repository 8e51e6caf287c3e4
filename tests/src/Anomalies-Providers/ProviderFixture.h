// A play scene's anomaly manager over a fresh save in a temporary store, a small catalogue and a
// fake chart clock: providers are prepared, initialised and run through the manager as in a play.
#pragma once

#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockSources.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Storage/VexStore.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ProviderTest {

using Level = General::Catalogue::BeatmapObject::DifficultyObject;

// Best records by chart id; marks come from the real save.
class FakeRecords final : public GameLock::SaveSource {
public:
    std::map<std::string, GameLock::ChartRecord> records;
    bool HasMark(std::string_view mark) const override { return PlayerFile::PlayerFile::HasMark(mark); }
    std::optional<GameLock::ChartRecord> GetRecord(std::string_view chartId) const override {
        const auto it = records.find(std::string(chartId));
        return it == records.end() ? std::nullopt : std::optional(it->second);
    }
};

class ProviderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Storage::VexStore::SetFoldersForTesting({folder_.Path() / "private", folder_.Path() / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        records_ = std::make_shared<FakeRecords>();
        GameLock::InstallSave(records_);
        Modifiers::ModifierManager::ClearModifiers();
        Charts::BeatmapLoader::Delay = 0;
        Anomalies::AnomaliesManager::NightmareOnly = false;
        Anomalies::AnomaliesManager::ImmerseMode = false;
        manager = Engine::GameObject::Create("AnomaliesManager")->AddComponent<Anomalies::AnomaliesManager>();
        resources = Engine::GameObject::Create("AnomalyResources");
        manager->ResourcesTransform = resources;
    }
    void TearDown() override {
        Anomalies::ProviderServices::Current() = {};
        Audio::AudioTimeUpdater::SetTime(0);
        Charts::BeatmapLoader::Playing = nullptr;
        General::Catalogue::BeatmapUtils::Reset();
        Modifiers::ModifierManager::ClearModifiers();
        GameLock::InstallSave(nullptr);
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        Engine::Application::Shutdown();
    }

    // An empty save again (the records stay those the test gives).
    void FreshSave() {
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::SaveStore().SetString(PlayerFile::PlayerFile::PLAYER_FILE_KEY_V2, "");
        PlayerFile::PlayerFile::Initialize();
        GameLock::InstallSave(records_);
    }
    // A named scene object under the anomaly resources, active as the scene holds it.
    Engine::GameObject* AddResource(const std::string& name, bool active = true) {
        auto* object = Engine::GameObject::Create(name);
        object->GetTransform()->SetParent(resources->GetTransform());
        object->SetActive(active);
        return object;
    }
    // The chart loader plays a chart of that id and difficulty.
    void PlayChart(const std::string& id, const std::string& difficulty = "Drizzle") {
        chart_.BeatmapUID = id;
        chart_.Difficulty = difficulty;
        Charts::BeatmapLoader::Playing = &chart_;
    }
    // A catalogue of songs, each with its charts by difficulty.
    struct Song {
        std::string id;
        std::vector<std::pair<std::string, std::string>> charts; // difficulty, chart id
    };
    void Catalogue(const std::vector<Song>& songs) {
        auto chapter = std::make_shared<General::Catalogue::ChapterData>();
        chapter->ChapterID = "All";
        for (const Song& s : songs) {
            auto song = std::make_shared<General::Catalogue::BeatmapObject>();
            song->SongID = s.id;
            for (const auto& [difficulty, id] : s.charts) {
                Level level;
                level.Difficulty = difficulty;
                level.BeatmapID = id;
                level.DifficultyValue = "10";
                song->Levels.push_back(level);
            }
            chapter->Songs.push_back(song);
        }
        General::Catalogue::BeatmapUtils::Initialize({chapter});
    }
    // A catalogue of one song holding the chart.
    void Catalogue(const std::string& songID, const std::string& chartID, const std::string& tag = "") {
        auto song = std::make_shared<General::Catalogue::BeatmapObject>();
        song->SongID = songID;
        song->ImmerseTag = tag;
        Level level;
        level.Difficulty = "Drizzle";
        level.BeatmapID = chartID;
        level.DifficultyValue = "10";
        song->Levels.push_back(level);
        auto chapter = std::make_shared<General::Catalogue::ChapterData>();
        chapter->ChapterID = "All";
        chapter->Songs.push_back(song);
        General::Catalogue::BeatmapUtils::Initialize({chapter});
    }
    void Record(const std::string& chartID, std::int32_t grade, std::vector<std::int32_t> statuses = {}) {
        GameLock::ChartRecord r;
        r.BestLevel = grade;
        r.AchievedStatus = std::move(statuses);
        records_->records[chartID] = r;
    }
    void ClearRecords() { records_->records.clear(); }
    void SetMarks(const std::set<std::string>& marks) {
        for (const auto& m : marks) {
            PlayerFile::PlayerFile::SetMark(m, true);
        }
    }
    // Prepare (the gate and the rule) and Initialize as the play scene does.
    void Start(std::shared_ptr<Anomalies::IAnomaliesProvider> provider, const Level& level = {}) {
        manager->Prepare(std::move(provider), level);
        manager->Initialize();
    }
    void RunAt(float chartTime, Judgements::ResultStatus status = Judgements::ResultStatus::None) {
        Audio::AudioTimeUpdater::SetTime(chartTime + Charts::BeatmapLoader::Delay);
        manager->RunTimings(chartTime, status);
    }
    // The save as written to the store, read back.
    bool SavedMark(const std::string& mark) {
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        GameLock::InstallSave(records_);
        return PlayerFile::PlayerFile::HasMark(mark);
    }

    Anomalies::AnomaliesManager* manager = nullptr;
    Engine::GameObject* resources = nullptr;
    Ranking::ResultReport report;

private:
    TestSupport::TempFolder folder_{"anomaly-providers"};
    std::shared_ptr<FakeRecords> records_;
    Corvik::Beatmaps::BeatmapModel chart_;
};

} // namespace ProviderTest
