// The ranking screen's test bed: the built-in catalogue and content, a private score database,
// English texts, and frames on a virtual clock.
#pragma once

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/Integration/Cirrova.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"

#include "tests/support/TestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace RankingViewTests {

// The first (unlocked) chart of the built-in pack: First Light, Drizzle.
inline constexpr const char* Chart = "364be32e-f685-4efb-80b5-64281c93939d";

inline void InstallContent() {
    Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
    Translation::LanguageManager::Instance().ResetForTesting();
    Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
    General::Catalogue::BeatmapUtils::Initialize(General::Catalogue::ReadChapterData(
        TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Catalogue/Chapters.json")));
    Integration::Cirrova::ResetForTesting();
}

inline void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
        Engine::Clock::AdvanceVirtual(16'666'667);
        Engine::Application::Step();
    }
}

// Frames until done holds (at most about 10 s of game time).
inline bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) Frame();
    return done();
}

inline Corvik::Storage::Model::ScoreModel Play(const std::string& chart, const std::string& name, int score) {
    Corvik::Storage::Model::ScoreModel s;
    s.ChartID = chart;
    s.Username = name;
    s.Score = score;
    s.Grade = score >= 1000000 ? "M" : score >= 950000 ? "SS" : score >= 900000 ? "S" : "A";
    s.ScoreAccuracy = score / 1010000.0;
    s.ScoreExactCount = 180;
    s.ScorePerfectCount = 20;
    s.ScoreGreatCount = 6;
    s.ScoreGoodCount = 3;
    s.ScoreBadCount = 1;
    s.ScoreMissCount = 2;
    s.Modifiers = "Mirror";
    return s;
}

// A private score database with plays of the chart named p0, p1, … (best last).
class ScoreFolder {
public:
    ScoreFolder() {
        std::filesystem::create_directories(folder_.Path() / "private");
        std::filesystem::create_directories(folder_.Path() / "data");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
    }
    ~ScoreFolder() { Storage::VexStore::Dispose(); }
    void AddPlays(const std::string& chart, int count) {
        for (int i = 0; i < count; ++i) {
            auto s = Play(chart, "p" + std::to_string(i), 800000 + i * 1000);
            Storage::VexStore::DataStore().AddScore(s);
        }
    }

private:
    TestSupport::TempFolder folder_{"ranking-view"};
};

} // namespace RankingViewTests
