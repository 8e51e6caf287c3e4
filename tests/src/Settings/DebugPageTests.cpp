// The debug page's actions on a fixture save and catalogue: every repair before and after, the
// "Full R" save mode and its revert (with a missing and a corrupt backup), the progress buttons.
#include "SettingsTestSupport.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Settings/Pages/DebugPage.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"

#include <fstream>

namespace {

using namespace Settings;
using General::Catalogue::BeatmapObject;
using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;
using Model::SummaryLevel;
using Model::SummaryStatus;
using Save = PlayerFile::PlayerFile;
using Scores = PlayerFile::PlayerFileScoreManager;

// Runs the debug page's static actions against a small save and catalogue, then checks both the
// live save and the text written to the save store. Song and Record build the input, Records swaps
// the records into the save, an action runs, and the result is read with Merged through the score
// manager or with Stored by parsing the stored text again. The save, the catalogue, the backup
// path and the store folders are shared by the whole process, so SetUp installs them in a fixed
// order and TearDown undoes them. The id below belongs to a song that sits in both chapters and
// that the play-record test expects to be spared.
const std::string ExcludedSong = "d8a54732-d327-411e-ac48-06ae527676bb";

// Builds a song whose id doubles as its title. The title has to be set before the loop, because
// each level takes a copy of the shared metadata as it stands at that moment.
std::shared_ptr<BeatmapObject> Song(const std::string& id, std::vector<std::string> charts) {
    auto song = std::make_shared<BeatmapObject>();
    song->SongID = id;
    song->SharingMetaData.Title = id;
    for (const auto& chart : charts) {
        BeatmapObject::DifficultyObject level;
        level.Difficulty = "Drizzle";
        level.DifficultyValue = "1";
        level.BeatmapID = chart;
        level.MetaData = song->SharingMetaData;
        song->Levels.push_back(level);
    }
    return song;
}

// The accuracy is fixed at 0.9 so that a record raised to Full R, with 1.0, can be told apart. The
// version only tags the record: which list it lands in is decided by the argument of Records, so a
// v2 record needs both the V2 tag and a place in the first list.
std::shared_ptr<Model::SongRecord> Record(const std::string& chart, SummaryLevel level, std::int64_t score,
                                          Model::ScoreVersion version = Model::ScoreVersion::V3) {
    auto record = std::make_shared<Model::SongRecord>();
    record->BeatmapID = chart;
    record->BestLevel = level;
    record->BestScore = score;
    record->BestAccuracy = 0.9;
    record->Version = version;
    return record;
}

// Gives each test its own save and catalogue under the folder of the base fixture. The helpers are
// static because they work on the process-wide save and not on the fixture object.
class DebugPageTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // The folders are redirected before the save is touched, so that Initialize works on this
        // test's store and not on the one in normal use.
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        Save::ResetForTesting();
        Save::Initialize();
        // "All" holds every song; the excluded Rain World song and another one form "RainWorld".
        auto first = Song("song-a", {"a1", "a2"});
        auto excluded = Song(ExcludedSong, {"x1"});
        auto rain = Song("song-r", {"r1", "r2"});
        // Both chapters hold the same song objects, not copies, so x1, r1 and r2 are each
        // reachable through two chapters.
        auto all = std::make_shared<ChapterData>();
        all->ChapterID = "All";
        all->Songs = {first, excluded, rain};
        auto world = std::make_shared<ChapterData>();
        world->ChapterID = "RainWorld";
        world->Songs = {excluded, rain};
        BeatmapUtils::Initialize({all, world});
        // Keeps the backup inside the test's folder, so that switching modes neither reads nor
        // overwrites a backup outside it.
        DebugPage::BackupPathOverride = std::filesystem::path(folder_ / "dev") / "debug_normal_save.json";
    }
    // Undoes SetUp from the inside out: the save is reset while its store still exists, and the
    // base fixture, which provides the folder, goes last.
    void TearDown() override {
        DebugPage::BackupPathOverride.clear();
        BeatmapUtils::Reset();
        Save::ResetForTesting();
        Storage::VexStore::Dispose();
        SettingsFixture::TearDown();
    }
    // Replaces the save's records with these (v2 and v3 lists) and writes it.
    static void Records(std::vector<std::shared_ptr<Model::SongRecord>> v2,
                        std::vector<std::shared_ptr<Model::SongRecord>> v3) {
        // Starts from a clone of the live save, so that the marks and other fields carry over and
        // just the two record lists are replaced.
        Model::PlayerFileModel model = *Save::Instance()->Clone();
        *model.SongRecordsV2 = std::move(v2);
        *model.SongRecordsV3 = std::move(v3);
        // Makes the edited copy the live save; from here on Merged and Stored both see the new
        // lists.
        Save::SetInstance(model);
    }
    // The save as stored (read back from the save store).
    static std::shared_ptr<Model::PlayerFileModel> Stored() {
        // Parses the stored text instead of looking at the live object, so a change that an action
        // made in memory but did not write would be caught.
        return Model::PlayerFileModel::Deserialize(
            Storage::VexStore::SaveStore().GetString(Save::PLAYER_FILE_KEY_V2, ""));
    }
    // Gives the one record the score manager shows for a chart when the v2 and v3 lists are taken
    // together. It is null when the chart has no record, which the tests rely on after a delete or
    // a revert.
    static std::shared_ptr<Model::SongRecord> Merged(const std::string& chart) {
        return Scores::Instance()->GetRecord(chart);
    }
};

// Covers the grade rule by itself, without a save. Going up, a grade may skip several steps: C at
// 1000000 becomes M. Going down, it loses one step: S at 800000 becomes A. Reaching a grade takes
// more than keeping it, since A needs no more than 900000 to become S while S is still kept at
// 850000. The R, M and F rows stay put, even F at 999999.
TEST(DebugGradeWalkTest, RisesSeveralGradesAndFallsAtMostOne) {
    const struct {
        SummaryLevel from;
        std::int64_t score;
        SummaryLevel to;
    } cases[] = {
        {SummaryLevel::S, 960000, SummaryLevel::M},  {SummaryLevel::S, 800000, SummaryLevel::A},
        {SummaryLevel::S, 850000, SummaryLevel::S},  {SummaryLevel::C, 1000000, SummaryLevel::M},
        {SummaryLevel::C, 599999, SummaryLevel::F},  {SummaryLevel::SS, 940000, SummaryLevel::S},
        {SummaryLevel::SS, 950000, SummaryLevel::M}, {SummaryLevel::A, 700000, SummaryLevel::B},
        {SummaryLevel::A, 900000, SummaryLevel::S},  {SummaryLevel::R, 0, SummaryLevel::R},
        {SummaryLevel::M, 0, SummaryLevel::M},       {SummaryLevel::F, 999999, SummaryLevel::F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugPage::WalkGrade(static_cast<int>(c.from), c.score), static_cast<int>(c.to))
            << static_cast<int>(c.from) << " at " << c.score;
    }
}

// Runs the repairs one after another on the same save. The record repairs do not disturb each
// other because Records replaces both lists before each of them.
TEST_F(DebugPageTest, EveryRepairBeforeAndAfter) {
    // Reveal marks.
    Save::SetMark("a-Reveal", true);
    Save::SetMark("b", true);
    // Has the marker text in the middle of the name, so it tells a match at the end of the name
    // from a match anywhere in it.
    Save::SetMark("c-Reveal-not", true);
    EXPECT_EQ(DebugPage::ClearRevealMarks(), (DebugPage::Outcome{"Flags Reset", "Reopen the song list ui to take effect."}));
    std::vector<std::string> marks;
    // Kept in a local on purpose: before C++23, looping directly over Stored()->MarkRecords would
    // destroy the temporary pointer, and the list with it, before the first step. The other loops
    // over stored data do the same.
    const auto afterMarks = Stored();
    for (const auto& mark : afterMarks->MarkRecords) {
        marks.push_back(mark.MarkName);
    }
    // Just a-Reveal, which ends in the marker, is removed; the other two marks keep their order.
    EXPECT_EQ(marks, (std::vector<std::string>{"b", "c-Reveal-not"}));

    // The v5 grade walk, on the stored v3 records.
    Records({}, {Record("a1", SummaryLevel::S, 960000), Record("a2", SummaryLevel::S, 800000),
                 Record("r1", SummaryLevel::R, 1010000), Record("r2", SummaryLevel::F, 990000)});
    // Declared outside the assertion because the macro wraps its statement in a block of its own,
    // and the title is checked afterwards.
    DebugPage::Outcome walked;
    ASSERT_NO_THROW(walked = DebugPage::UpgradeGradesV5());
    EXPECT_EQ(walked.Title, "Success");
    std::map<std::string, SummaryLevel> grades;
    const auto afterWalk = Stored();
    for (const auto& record : *afterWalk->SongRecordsV3) {
        grades[*record->BeatmapID] = record->BestLevel;
    }
    // The stored grades follow the walk: a1 rises from S to M at 960000, a2 falls one step from S
    // to A at 800000, and r1 and r2 keep R and F whatever their scores.
    EXPECT_EQ(grades, (std::map<std::string, SummaryLevel>{{"a1", SummaryLevel::M},
                                                           {"a2", SummaryLevel::A},
                                                           {"r1", SummaryLevel::R},
                                                           {"r2", SummaryLevel::F}}));

    // The v3 M repair: a v2-only chart above 1004999 gains a v3 record of grade M.
    Records({Record("a1", SummaryLevel::S, 1005000, Model::ScoreVersion::V2),
             Record("a2", SummaryLevel::S, 1004999, Model::ScoreVersion::V2),
             Record("r1", SummaryLevel::S, 1006000, Model::ScoreVersion::V2)},
            {Record("r1", SummaryLevel::SS, 1006000)});
    DebugPage::Outcome repaired;
    ASSERT_NO_THROW(repaired = DebugPage::RepairGradesV3());
    EXPECT_EQ(repaired.Title, "Success");
    const auto stored = Stored();
    std::map<std::string, SummaryLevel> v3;
    for (const auto& record : *stored->SongRecordsV3) {
        v3[*record->BeatmapID] = record->BestLevel;
    }
    // Three charts mark the limits of the repair. a1 at 1005000 is just over the limit and gains a
    // record; a2 at 1004999 is exactly on it and gains none; r1 is well over it but already has a
    // v3 record, which keeps its SS instead of being raised to M.
    EXPECT_EQ(v3, (std::map<std::string, SummaryLevel>{{"a1", SummaryLevel::M}, {"r1", SummaryLevel::SS}}));

    // Off-field buffs.
    Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"rain", "wind"});
    EXPECT_EQ(DebugPage::ClearOffFieldBuffs(), (DebugPage::Outcome{"Buff Reset", "Success."}));
    // The setting must read back as a list that is present and empty, which is not the same as a
    // setting that is absent.
    EXPECT_EQ(Storage::StorageItems::CharacterOffFieldBuff(), std::optional(std::vector<std::string>{}));
}

// Takes the save through a whole round: normal, Full R, a second switch that must do nothing, some
// progress, and back. Mode 1 is Full R and mode 0 is the normal save.
TEST_F(DebugPageTest, FullRModeKeepsOneBackupAndRevertsToExactlyThatSave) {
    Records({}, {Record("a1", SummaryLevel::A, 780000)});
    // A mark that belongs to the normal save; it shows later that the backup carries more than the
    // score records.
    Save::SetMark("story-seen", true);
    Save::Save();
    // This is the exact text the backup file must hold, so it has to be taken after the mark is
    // set and before the mode is switched.
    const std::string normal = Save::Instance()->Serialize();

    EXPECT_EQ(DebugPage::SwitchSaveMode(0).Title, "Nothing to do");
    EXPECT_EQ(DebugPage::SwitchSaveMode(1).Title, "Success");
    EXPECT_TRUE(DebugPage::IsFullRMode());
    // Goes through the charts of all three songs. The song that the chapter action spares is not
    // spared here, so x1 must read R too.
    for (const char* chart : {"a1", "a2", "x1", "r1", "r2"}) {
        const auto record = Merged(chart);
        ASSERT_NE(record, nullptr) << chart;
        EXPECT_EQ(record->BestLevel, SummaryLevel::R) << chart;
        EXPECT_EQ(record->BestScore, 1010000);
        // The comparison includes the order: this action puts RhythmOfRain first, while
        // ResetPlayRecord on a chapter puts FirstTry first.
        EXPECT_EQ(record->AchievedStatus,
                  (std::vector<SummaryStatus>{SummaryStatus::RhythmOfRain, SummaryStatus::FirstTry}));
    }
    // One record per chart: a1's old record was replaced, not joined by a second one, and the
    // songs that sit in both chapters count once.
    EXPECT_EQ(Stored()->SongRecordsV3->size(), 5u);
    // A second switch keeps the first backup.
    EXPECT_EQ(DebugPage::SwitchSaveMode(1),
              (DebugPage::Outcome{"Nothing to do", "Currently already in special save mode."}));
    // Had the second switch written the backup again, the file would now hold the Full R save and
    // the normal one would be lost.
    EXPECT_EQ(TestSupport::ReadFile(DebugPage::BackupPathOverride), normal);

    // Progress made in Full R mode is gone after the revert.
    Save::SetMark("made-in-full-r", true);
    EXPECT_EQ(DebugPage::SwitchSaveMode(0).Title, "Success");
    EXPECT_FALSE(DebugPage::IsFullRMode());
    const auto back = Stored();
    // The four records that Full R added are gone and a1 is back, with the grade and score it had
    // before the switch.
    ASSERT_EQ(back->SongRecordsV3->size(), 1u);
    EXPECT_EQ(back->SongRecordsV3->front()->BestLevel, SummaryLevel::A);
    EXPECT_EQ(back->SongRecordsV3->front()->BestScore, 780000);
    EXPECT_TRUE(Save::HasMark("story-seen"));
    EXPECT_FALSE(Save::HasMark("made-in-full-r"));
    // The score manager has to follow the revert as well; a record still cached there would show
    // up for a2, which had none in the normal save.
    EXPECT_EQ(Merged("a2"), nullptr);
}

// Tries the revert with one bad backup after another. Each pass starts and ends in normal mode,
// because its last step reverts with a good backup; without that the switch to Full R at the top
// of the next pass would answer that there is nothing to do.
TEST_F(DebugPageTest, ARevertWithoutAGoodBackupChangesNothing) {
    Records({}, {Record("a1", SummaryLevel::A, 780000)});
    // The bad files fail at different stages: the first cannot be opened, the second stops in the
    // middle of an object, the third is valid JSON that holds no save, and the last is an object
    // whose version code is too high to accept.
    const struct {
        const char* name;
        std::optional<std::string> backup; // none: the file is removed
    } cases[] = {
        {"missing backup", std::nullopt},
        {"not JSON", std::string("{\"UserUUID\": ")},
        {"JSON null", std::string("null")},
        {"a save of a newer version", std::string(R"({"SaveVersionCode": 999})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DebugPage::SwitchSaveMode(1).Title, "Success");
        // Taken after the switch, as the text that the failed revert must leave untouched.
        const std::string fullR = Storage::VexStore::SaveStore().GetString(Save::PLAYER_FILE_KEY_V2, "");
        if (c.backup) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before SwitchSaveMode reads the file.
            std::ofstream(DebugPage::BackupPathOverride, std::ios::trunc) << *c.backup;
        } else {
            std::filesystem::remove(DebugPage::BackupPathOverride);
        }
        const auto outcome = DebugPage::SwitchSaveMode(0);
        EXPECT_EQ(outcome.Title, "Failed");
        EXPECT_TRUE(DebugPage::IsFullRMode()) << "the mode stays, so the revert can be tried again";
        EXPECT_EQ(Storage::VexStore::SaveStore().GetString(Save::PLAYER_FILE_KEY_V2, ""), fullR)
            << "the stored save is left as it was";
        // The normal save has no record for a2, so reading R here proves that the live records
        // were not reverted either.
        EXPECT_EQ(Merged("a2")->BestLevel, SummaryLevel::R);
        // With the backup back in place the revert goes through.
        Model::PlayerFileModel normal;
        // A backup built by hand needs a version code that the revert accepts; the last case above
        // shows that one which is too high makes it fail.
        normal.SaveVersionCode = Save::LATEST_VERSION_CODE;
        normal.SongRecordsV3->push_back(Record("a1", SummaryLevel::A, 780000));
        std::ofstream(DebugPage::BackupPathOverride, std::ios::trunc) << normal.Serialize();
        EXPECT_EQ(DebugPage::SwitchSaveMode(0).Title, "Success");
        EXPECT_EQ(Merged("a1")->BestScore, 780000);
        EXPECT_EQ(Merged("a2"), nullptr);
    }
}

// Checks that each kind of progress can be both granted and withdrawn: special marks, immersion
// progress and read episodes. In these calls true grants and false clears.
TEST_F(DebugPageTest, ProgressButtonsOfAChapter) {
    // Picks the chapter by its place in the list, so reordering the configurations breaks this
    // test. The size and the two end marks below confirm that it is the expected one.
    const auto& prologue = DebugPage::progressConfigs()[0];
    EXPECT_EQ(prologue.SpecialMarks.size(), 8u);
    EXPECT_EQ(prologue.SpecialMarks.front(), "DuvorudIzo-Drizzle");
    EXPECT_EQ(prologue.SpecialMarks.back(), "RainCity-Clear");
    DebugPage::SetSpecialProgress(prologue, true);
    for (const auto& mark : prologue.SpecialMarks) {
        EXPECT_TRUE(Save::HasMark(mark)) << mark;
    }
    DebugPage::SetSpecialProgress(prologue, false);
    for (const auto& mark : prologue.SpecialMarks) {
        EXPECT_FALSE(Save::HasMark(mark)) << mark;
    }

    for (double start : {0.0, 0.3, 1.0}) {
        // Push adds to the current value, so the difference is passed to land on the wanted start:
        // from 0.0 to 0.3 it pushes 0.3.
        Save::PushImmerseProgress("chapter1", start - Save::GetImmerseProgress("chapter1"));
        DebugPage::ResetImmersionProgress("chapter1", true);
        // Compared without tolerance, so granting must land on exactly 1.0 from an empty, a
        // partial and an already full start.
        EXPECT_EQ(Save::GetImmerseProgress("chapter1"), 1.0) << start;
        DebugPage::ResetImmersionProgress("chapter1", false);
        EXPECT_EQ(Save::GetImmerseProgress("chapter1"), 0.0) << start;
    }

    // Stands in for the story data: side1 has two episodes and other tags have none. It is a
    // static hook that this fixture's TearDown does not clear, hence the reset at the end of the
    // test.
    DebugPage::StoryEpisodes = [](const std::string& tag) {
        return tag == "side1" ? std::vector<std::string>{"side1-e1", "side1-e2"} : std::vector<std::string>{};
    };
    DebugPage::ResetReadProgress("side1", true);
    EXPECT_TRUE(Save::HasReadEpisode("side1-e1") && Save::HasReadEpisode("side1-e2"));
    DebugPage::ResetReadProgress("side1", false);
    // Negating the "or" demands that both episodes are unread; negating an "and" would pass with
    // one of them still read.
    EXPECT_FALSE(Save::HasReadEpisode("side1-e1") || Save::HasReadEpisode("side1-e2"));
    DebugPage::StoryEpisodes = {};
}

// Grants and then deletes the records of one chapter, and checks what must not change: the
// excluded song inside the chapter and a song outside it.
TEST_F(DebugPageTest, PlayRecordsOfAChapterSpareTheExcludedSongs) {
    const auto& rainWorld = DebugPage::progressConfigs()[2];
    // Guards the index above: if the list is reordered, the test stops here instead of working on
    // another chapter.
    ASSERT_EQ(rainWorld.ChapterID, "RainWorld");
    // One chart for each situation: r2 has just a v2 record, r1 a v3 record, x1 is in the chapter
    // but excluded, and a1 is outside the chapter.
    Records({Record("r2", SummaryLevel::B, 700000, Model::ScoreVersion::V2)},
            {Record("x1", SummaryLevel::S, 900000), Record("r1", SummaryLevel::A, 760000),
             Record("a1", SummaryLevel::A, 760000)});

    // Full R: a chart without a record gets one; a chart with only a v2 record reads R merged.
    EXPECT_EQ(DebugPage::ResetPlayRecord(rainWorld.ChapterID, rainWorld.ExcludeSongs, false).Title,
              "Progress Reset");
    for (const char* chart : {"r1", "r2"}) {
        const auto record = Merged(chart);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->BestLevel, SummaryLevel::R) << chart;
        EXPECT_EQ(record->BestScore, 1010000) << chart;
        // Both charts must show 1.0 in place of the 0.9 that Record gave them.
        EXPECT_EQ(record->BestAccuracy, 1.0) << chart;
        // Asks just whether the status is there; the exact list is checked further down, on a
        // chart whose records were deleted first.
        EXPECT_NE(std::find(record->AchievedStatus.begin(), record->AchievedStatus.end(), SummaryStatus::RhythmOfRain),
                  record->AchievedStatus.end());
    }
    EXPECT_EQ(Merged("x1")->BestLevel, SummaryLevel::S) << "the excluded song is spared";
    EXPECT_EQ(Merged("a1")->BestLevel, SummaryLevel::A) << "another chapter is spared";

    // Delete: the chapter's records go, the excluded song's stay.
    DebugPage::ResetPlayRecord(rainWorld.ChapterID, rainWorld.ExcludeSongs, true);
    EXPECT_EQ(Merged("r1"), nullptr);
    // r2 started with a v2 record, so the delete has to clear both lists; a v2 record left behind
    // would show up again in the merged view.
    EXPECT_EQ(Merged("r2"), nullptr);
    EXPECT_NE(Merged("x1"), nullptr);
    EXPECT_NE(Merged("a1"), nullptr);
    std::vector<std::string> stored;
    const auto afterDelete = Stored();
    for (const auto& record : *afterDelete->SongRecordsV3) {
        stored.push_back(*record->BeatmapID);
    }
    // r1 stood between these two when the list was set up, so this also shows that the remaining
    // records keep their order.
    EXPECT_EQ(stored, (std::vector<std::string>{"x1", "a1"}));

    // Full R on a fresh chart: FirstTry, then RhythmOfRain.
    DebugPage::ResetPlayRecord(rainWorld.ChapterID, {}, false);
    // The delete above left r1 with no record, so the list holds just what the action itself adds,
    // in its own order.
    EXPECT_EQ(Merged("r1")->AchievedStatus,
              (std::vector<SummaryStatus>{SummaryStatus::FirstTry, SummaryStatus::RhythmOfRain}));
    // An unknown chapter is answered with a message instead of an exception, even when a delete is
    // asked for.
    EXPECT_EQ(DebugPage::ResetPlayRecord("NoSuchChapter", {}, true).Title, "Nothing to do");
}

// The action must return its message even when there is nothing to deliver the notification to.
TEST_F(DebugPageTest, TheTestNotificationBoxAppearsWithoutANotificationCentre) {
    const auto outcome = DebugPage::SendTestNotification();
    EXPECT_EQ(outcome.Title, "Notification Scheduled");
    EXPECT_EQ(outcome.Content, "A test notification has been scheduled to appear in 2 minutes.\nPlease close the "
                               "game and wait for it to appear.");
    DebugPage page;
    // Counts the rows the page offers without building a screen. Adding or removing a row means
    // changing this number as well.
    EXPECT_EQ(page.GetConfigs().size(), 26u);
}

} // namespace
