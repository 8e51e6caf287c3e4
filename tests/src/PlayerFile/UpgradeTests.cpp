// Upgrades of older save documents, step by step, with the grade examples of each version.
#include "src/PlayerFile/PlayerFileUpgrade.h"

#include "tests/src/Ranking/TestCatalogue.h"
#include "tests/support/TestSupport.h"

#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using PlayerFile::PlayerFileUpgrade;
using RankingTests::Record;
using L = Model::SummaryLevel;

// Runs PlayerFileUpgrade over small saves of each older version and checks the grades that come
// out. Grades are stored as numbers whose meaning depends on the version, so the cases give plain
// integers and this cast puts them into the record. Upgrade changes the records of the given model
// in place and throws on a number that the old numbering does not have.
L Lv(int v) { return static_cast<L>(v); }

class Upgrade : public testing::Test {
protected:
    // The step from version 0 writes a preference, so preferences are sent to a temporary file.
    void SetUp() override { Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json"); }
    void TearDown() override { Engine::PlayerPrefs::SetPathForTesting({}); }
    TestSupport::TempFolder folder{"upgrade"};
};

TEST_F(Upgrade, GradeExamplesOfEveryVersion) {
    const struct {
        const char* name;
        int version;
        bool current; // a current-version record (else second-version)
        // Read in the numbering of the case's own version: 3 is S in version 0, FCM in version 2
        // and A in version 4.
        int oldGrade;
        std::int64_t score;
        L expected;
    } cases[] = {
        {"v0 FC at 1,006,000 → M", 0, false, 2, 1006000, L::M},
        {"v0 AP at 990,000 → S", 0, false, 1, 990000, L::S},
        {"v0 S at 1,005,000 → M", 0, false, 3, 1005000, L::M},
        {"v0 F → F", 0, false, 7, 0, L::F},
        {"v2 FCM → M", 2, false, 3, 1005000, L::M},
        {"v2 A → A", 2, false, 7, 800000, L::A},
        {"v4 second-version S keeps its name", 4, false, 2, 700000, L::S},
        {"v4 A at 960,000 rises to SS", 4, true, 3, 960000, L::SS},
        {"v4 S at 700,000 stays S", 4, true, 2, 700000, L::S},
        {"v4 B at 860,000 rises to S", 4, true, 4, 860000, L::S},
        {"v4 M at 999,000 becomes SS", 4, true, 1, 999000, L::SS},
        {"v4 F stays F", 4, true, 6, 990000, L::F},
        {"v5 M at 999,999 becomes SS", 5, true, 1, 999999, L::SS},
        {"v5 M at a million stays M", 5, true, 1, 1000000, L::M},
        {"v6 changes nothing", 6, true, 1, 900000, L::M},
        {"v6 second-version grade kept", 6, false, 2, 900000, L::SS},
    };
    for (const auto& c : cases) {
        Model::PlayerFileModel save;
        save.SaveVersionCode = c.version;
        // The pointer is shared with the list, so the upgraded grade can be read through it
        // afterwards.
        auto r = Record("x", c.score, Lv(c.oldGrade));
        (c.current ? save.SongRecordsV3 : save.SongRecordsV2)->push_back(r);
        PlayerFileUpgrade::Upgrade(save);
        EXPECT_EQ(r->BestLevel, c.expected) << c.name;
        // Upgrade leaves the version code as it was. Setting it to the current one is up to the
        // caller, and running Upgrade again before that would convert the grades twice.
        EXPECT_EQ(save.SaveVersionCode, c.version) << c.name;
    }
}

TEST_F(Upgrade, FlowSpeedResetOnlyFromVersionZero) {
    Engine::PlayerPrefs::SetFloat("FlowSpeed", 7.0f);
    Model::PlayerFileModel save;
    save.SaveVersionCode = 1;
    // Version 1 goes first, while 7.0 is still stored. The same model set back to 0 then shows the
    // reset.
    PlayerFileUpgrade::Upgrade(save);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("FlowSpeed"), 7.0f);
    save.SaveVersionCode = 0;
    PlayerFileUpgrade::Upgrade(save);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("FlowSpeed"), 0.25f);
}

TEST_F(Upgrade, GradeOutsideTheOldNumberingStops) {
    const struct {
        int version;
        bool current;
        int grade;
    } cases[] = {{2, false, 11}, {1, false, 8}, {0, false, -1}, {4, true, 7}, {4, false, 1000000000}};
    // Several cases are the first number past the end: F is 6 in version 4, so 7 is refused there,
    // and version 1 refuses 8. The second-version and current lists are both checked.
    for (const auto& c : cases) {
        Model::PlayerFileModel save;
        save.SaveVersionCode = c.version;
        (c.current ? save.SongRecordsV3 : save.SongRecordsV2)->push_back(Record("x", 1, Lv(c.grade)));
        EXPECT_THROW(PlayerFileUpgrade::Upgrade(save), std::out_of_range) << c.version << " " << c.grade;
    }
}

} // namespace
