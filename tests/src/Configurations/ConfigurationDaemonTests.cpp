// The configuration store: first run, restarts, coalesced delayed saves, refused saves after a
// failed load, the first-run migration and atomic replacement under kill -9.
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationToml.h"

#include "engine/content/Resources.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace Configurations;
using namespace std::chrono_literals;

// Counts the completed atomic replacements of one file.
class WriteCounter {
public:
    // The hook captures this, so the counter has to stay in place while it is installed, and the
    // destructor removes the hook.
    explicit WriteCounter(fs::path path) : path_(std::move(path)) {
        Engine::SetAtomicWriteHookForTesting([this](const fs::path& target, Engine::AtomicWriteStage stage) {
            // Only the rename completes a replacement; the earlier stages of the same write, and
            // writes to other files, are not counted.
            if (stage == Engine::AtomicWriteStage::Renamed && target == path_) {
                ++count_;
                last_ = std::chrono::steady_clock::now();
            }
        });
    }
    ~WriteCounter() { Engine::SetAtomicWriteHookForTesting({}); }
    int Count() const { return count_.load(); }
    std::chrono::steady_clock::time_point Last() const { return last_; }

private:
    fs::path path_;
    // Atomic because a delayed save may finish on another thread while the test reads the count.
    std::atomic<int> count_{0};
    std::chrono::steady_clock::time_point last_;
};

class ConfigurationStore : public testing::Test {
protected:
    void SetUp() override {
        // Comments in English from the fixture files (loaded once per test program).
        auto& manager = Translation::LanguageManager::Instance();
        // The language manager is one object for the whole program, so only the first test loads
        // the fixture texts.
        if (!manager.Initialized()) {
            Engine::Resources::SetRoot(ORVANE_LOCALIZATION_FIXTURE_DIR);
            manager.Initialize(Translation::LanguageType::English);
        }
        // A first run reads stored preferences, so they are pointed at the temporary folder;
        // otherwise the outcome would depend on the machine's own preferences.
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
    }
    void TearDown() override { Engine::PlayerPrefs::SetPathForTesting({}); }

    // Must stay above path, which is initialized from it; members are initialized in the order of
    // their declaration.
    TestSupport::TempFolder folder{"orvane-config"};
    // The inner "orvane" folder does not exist yet, so the first save has to create it.
    fs::path path = folder.Path() / "orvane" / "config.toml";
};

TEST_F(ConfigurationStore, FirstRunWritesTheWholeModelWithComments) {
    {
        ConfigurationDaemon daemon(path.string());
        EXPECT_TRUE(daemon.Succeed());
        EXPECT_FALSE(fs::exists(path)) << "loading writes nothing";
        // False asks for an ordinary save, which is refused after a failed load; true forces the
        // write.
        daemon.SaveConfiguration(false);
    }
    const std::string text = TestSupport::ReadFile(path);
    // The searched text spans the line break, so it proves that the comment stands directly above
    // its key.
    EXPECT_NE(text.find("# About this file\nNotice = \"Orvane's settings. Edit while the game is closed.\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("# How song titles show. One of: CultureFriendly, AlwaysOriginal, AlwaysLatin, AlwaysBoth, "
                        "CultureGreedy\nSongTitlePolicy = \"CultureFriendly\""),
              std::string::npos);
    EXPECT_NE(text.find("# Note size.\n# Negative: the device default.\nNoteSize"), std::string::npos);
    // Parsing the text again shows that the comments leave it valid TOML, and the loop then finds
    // each section as a table.
    const toml::table file = toml::parse(text);
    for (const char* table : {"GeneralSetting", "GameplaySetting", "AudioSetting", "VideoSetting", "NetworkSetting"}) {
        EXPECT_TRUE(file[table].is_table()) << table;
    }
    // The folder was made private.
    EXPECT_EQ(TestSupport::Mode(path.parent_path().string()), 0700u);
}

TEST_F(ConfigurationStore, ChangedValueSurvivesARestart) {
    {
        ConfigurationDaemon daemon(path.string());
        daemon.Config().GameplaySetting.NoteFlowSpeed = 0.9f;
        // A list entry is changed as well, since it is stored as an array of tables and not as a
        // plain value.
        daemon.Config().AudioSetting.DeviceSettings.push_back({"ALSA", "Card", 256, 12});
        daemon.SaveConfiguration(false);
    }
    ConfigurationDaemon again(path.string());
    EXPECT_TRUE(again.Succeed());
    // Compared exactly: the number written must have enough digits to read back as the same float.
    EXPECT_EQ(again.Config().GameplaySetting.NoteFlowSpeed, 0.9f);
    ASSERT_EQ(again.Config().AudioSetting.DeviceSettings.size(), 1u);
    EXPECT_EQ(again.Config().AudioSetting.DeviceSettings[0].BufferSize, 256);
}

TEST_F(ConfigurationStore, TwentyChangesWithinTheDelayMakeOneWriteOfTheLastValue) {
    WriteCounter writes(path);
    // Declared after the counter and so destroyed before it; a write made on closing still finds
    // the hook in place.
    ConfigurationDaemon daemon(path.string());
    // Twenty steps of 10 ms take about 200 ms, less than the default delay, so each ScheduleSave
    // call restarts the wait before anything is written.
    for (int i = 1; i <= 20; ++i) {
        daemon.Config().VideoSetting.FrameRate = i;
        daemon.ScheduleSave();
        std::this_thread::sleep_for(10ms);
    }
    // Long enough for the delay to run out after the last call.
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).VideoSetting.FrameRate, 20);
}

TEST_F(ConfigurationStore, DelayedSaveComesAboutTheDelayAfterTheLastCall) {
    WriteCounter writes(path);
    ConfigurationDaemon daemon(path.string());
    daemon.ScheduleSave();
    std::this_thread::sleep_for(100ms);
    // Taken before the call, so the measured time cannot come out shorter than the real wait.
    const auto second = std::chrono::steady_clock::now();
    daemon.ScheduleSave();
    std::this_thread::sleep_for(300ms);
    // About 400 ms after the first call and 300 ms after the second, nothing may have been written
    // yet.
    EXPECT_EQ(writes.Count(), 0);
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(writes.Count(), 1);
    const auto after = writes.Last() - second;
    // The lower bound shows that the second call restarted the delay. Counted from the first call,
    // 500 ms would end about 400 ms after the second one and fail here.
    EXPECT_GE(after, 500ms);
    EXPECT_LT(after, 1500ms) << "generous: the machine may be busy";
}

// The delayed write has taken its snapshot and is under way (held at its temporary file) when
// Flush is called: Flush returns only once that write is in the file, and a save asked for after it
// is the one the file keeps.
TEST_F(ConfigurationStore, FlushAndSaveWaitForADelayedWriteUnderWay) {
    std::atomic<bool> underWay{false};
    Engine::SetAtomicWriteHookForTesting([&](const fs::path& target, Engine::AtomicWriteStage stage) {
        // exchange returns the old value, so only the first write to get this far sleeps; later
        // ones pass straight through until the flag is reset. The pause falls between writing the
        // temporary file and the rename, when the target does not yet hold the new content.
        if (target == path && stage == Engine::AtomicWriteStage::TemporaryFileWritten && !underWay.exchange(true))
            std::this_thread::sleep_for(300ms);
    });
    // With no delay the write begins as soon as it is scheduled.
    ConfigurationDaemon daemon(path.string(), 0ms);
    daemon.Config().VideoSetting.FrameRate = 7;
    daemon.ScheduleSave();
    // Bounds both polling loops, so a write that never starts fails the test instead of hanging
    // it.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!underWay && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(underWay) << "the delayed write began";
    // Called while the hook holds the write. Returning early would leave no file for the next
    // check.
    daemon.Flush();
    ASSERT_TRUE(fs::exists(path)) << "Flush returned before the write under way was in the file";
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).VideoSetting.FrameRate, 7);

    // Arms the hook again so that the next delayed write is held as well.
    underWay = false;
    daemon.Config().VideoSetting.FrameRate = 8;
    daemon.ScheduleSave();
    while (!underWay && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(underWay);
    // The held write already carries 8. If the direct save did not wait for it, the rename with 8
    // would land after the one with 9 and the file would keep the older value.
    daemon.Config().VideoSetting.FrameRate = 9;
    daemon.SaveConfiguration(false);
    daemon.Flush();
    // The hook captures locals by reference, so it is removed before they go out of scope.
    Engine::SetAtomicWriteHookForTesting({});
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).VideoSetting.FrameRate, 9)
        << "the newer save is the last write";
}

TEST_F(ConfigurationStore, PendingSaveIsWrittenWhenTheStoreCloses) {
    {
        ConfigurationDaemon daemon(path.string());
        daemon.Config().GeneralSetting.Language = "fr-FR";
        // Nothing waits here: the daemon is destroyed while the delay is still running, and its
        // destructor has to write the pending change.
        daemon.ScheduleSave();
    }
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).GeneralSetting.Language, "fr-FR");
}

TEST_F(ConfigurationStore, FileWithASyntaxErrorIsNeverOverwrittenByOrdinarySaves) {
    const std::string broken = "# my settings\n[GameplaySetting\nNoteFlowSpeed = 0.5\n";
    TestSupport::WriteFile(path, broken);
    // The short delay lets the scheduled save come due within the 200 ms wait below, so the
    // unchanged file shows a refusal and not a save still pending.
    ConfigurationDaemon daemon(path.string(), 50ms);
    EXPECT_FALSE(daemon.Succeed());
    EXPECT_NE(daemon.ErrorMessage().find("line 2"), std::string::npos) << daemon.ErrorMessage();
    // The 0.5 in the broken file is not picked up: a failed load leaves the whole model at its
    // defaults.
    EXPECT_EQ(daemon.Config().GameplaySetting.NoteFlowSpeed, 0.25f) << "defaults in force";
    daemon.Config().GameplaySetting.NoteFlowSpeed = 1.0f;
    daemon.ScheduleSave();
    daemon.SaveConfiguration(false);
    std::this_thread::sleep_for(200ms);
    // Compared as raw text, so the player's comment and the faulty line must both still be there.
    EXPECT_EQ(TestSupport::ReadFile(path), broken);
    // Only an explicit forced save replaces it, and ordinary saves stay refused afterwards.
    daemon.SaveConfiguration(true);
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).GameplaySetting.NoteFlowSpeed, 1.0f);
    // A forced save does not turn the failed load into a successful one.
    EXPECT_FALSE(daemon.Succeed());
}

TEST_F(ConfigurationStore, WrongTypeAndBadDurationFailTheWholeLoad) {
    // Both texts are valid TOML. The first gives a string where a number belongs, the second a
    // duration with an unknown unit. Unlike the unusable values tested next, these fail the load
    // and do not fall back one by one.
    for (const std::string text : {"[VideoSetting]\nFrameRate = \"sixty\"\n",
                                   "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = \"2x\"\n"}) {
        TestSupport::WriteFile(path, text);
        ConfigurationDaemon daemon(path.string());
        EXPECT_FALSE(daemon.Succeed()) << text;
        EXPECT_TRUE(daemon.Error() != nullptr);
        daemon.SaveConfiguration(false);
        // The ordinary save above was refused, so the file still holds the text it was given.
        EXPECT_EQ(TestSupport::ReadFile(path), text);
    }
}

// Values that parse but that the game cannot use keep their defaults (a buffer size is clamped),
// each with a notice naming its key; the load succeeds and the next save reads back cleanly.
TEST_F(ConfigurationStore, UnusableValuesFallBackWithANoticeAndTheSaveReadsBack) {
    // Four values are unusable and BackgroundDim is fine. The timeout is the largest signed 64-bit
    // number, so scaling it up to a smaller unit would overflow.
    TestSupport::WriteFile(path, "[GameplaySetting]\nNoteFlowSpeed = nan\nBackgroundDim = 0.5\n"
                                 "[AudioSetting]\nBGMVolume = inf\n"
                                 "[[AudioSetting.DeviceSettings]]\nDeviceName = \"a\"\nBufferSize = 100000\n"
                                 "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = \"9223372036854775807d\"\n");
    {
        ConfigurationDaemon daemon(path.string());
        ASSERT_TRUE(daemon.Succeed()) << daemon.ErrorMessage();
        std::vector<std::string> keys;
        for (const auto& notice : daemon.ValueNotices()) {
            keys.push_back(notice.Key);
        }
        // The notices are expected in this order, and a list entry is named by its index from
        // zero.
        EXPECT_EQ(keys, (std::vector<std::string>{"GameplaySetting.NoteFlowSpeed", "AudioSetting.BGMVolume",
                                                  "AudioSetting.DeviceSettings[0].BufferSize",
                                                  "NetworkSetting.GeneralHttpClient.DownloadTimeout"}));
        EXPECT_EQ(daemon.Config().GameplaySetting.BackgroundDim, 0.5f) << "the usable values are kept";
        // This save is allowed because the load succeeded; it writes the replaced values, so the
        // reopened store has nothing left to report.
        daemon.SaveConfiguration(false);
    }
    ConfigurationDaemon again(path.string());
    ASSERT_TRUE(again.Succeed()) << again.ErrorMessage();
    EXPECT_TRUE(again.ValueNotices().empty());
    EXPECT_EQ(again.Config().GameplaySetting.NoteFlowSpeed, 0.25f);
    EXPECT_EQ(again.Config().AudioSetting.BGMVolume, 0.75f);
    // The buffer size is the one value that is clamped: 100000 becomes the upper limit of 16384,
    // while the other three return to their defaults.
    EXPECT_EQ(again.Config().AudioSetting.DeviceSettings.at(0).BufferSize, 16384);
    EXPECT_EQ(again.Config().NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds, 20);
}

TEST_F(ConfigurationStore, WriteIntoAnUnwritableFolderThrows) {
    // A plain file stands where the folder should be, so creating the path fails even for a user
    // whom permission bits would not stop.
    TestSupport::WriteFile(folder.Path() / "blocker", "a file, not a folder");
    // Opening the store must not throw; the failure appears only when something is written.
    ConfigurationDaemon daemon((folder.Path() / "blocker" / "config.toml").string());
    EXPECT_THROW(daemon.SaveConfiguration(false), Engine::FileWriteException);
}

struct MigrationCase {
    const char* name;
    // Puts the old preferences in place; check then judges the model made from them.
    std::function<void()> store;
    std::function<bool(const ConfigurationModel&)> check;
};

// GoogleTest finds this through the argument's type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const MigrationCase& c, std::ostream* out) { *out << c.name; }

// Inherits the fixture's SetUp, so each case starts with its own empty preferences and no
// configuration file.
class FirstRunMigration : public ConfigurationStore, public testing::WithParamInterface<MigrationCase> {};

TEST_P(FirstRunMigration, FillsTheModelFromStoredPreferences) {
    // Must come before the daemon is built, because its constructor loads the model.
    GetParam().store();
    ConfigurationDaemon daemon(path.string());
    ASSERT_TRUE(daemon.Succeed()) << daemon.ErrorMessage();
    EXPECT_TRUE(GetParam().check(daemon.Config()));
}

using Engine::PlayerPrefs;
// Stored preferences of the current version (nothing of them is upgraded away).
void Current() { PlayerPrefs::SetInt("setting_version", 2); }

// Cases that call Current keep their stored values as they are; the others go through the upgrade
// of older preferences first. Index 7 therefore gives 0 with the version set, but without it is
// raised to 8 and gives -1. Index 3 is not above the limit and stays, giving 144.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunMigration,
    testing::Values(
        MigrationCase{"NothingStored", [] {},
                      [](const ConfigurationModel& m) {
                          // With nothing stored, the model must hold its plain defaults. NoteSize
                          // is compared with a tolerance, the other values exactly.
                          return m.GeneralSetting.Language == "auto" && m.AudioSetting.HitVolume == 0.5f &&
                                 !m.VideoSetting.EnableVSync && m.VideoSetting.FrameRate == 0 &&
                                 m.AudioSetting.PlayOnFocusLoss && std::abs(m.GameplaySetting.NoteSize - 0.1f) < 1e-6f;
                      }},
        MigrationCase{"LanguageFourIsEnglish", [] { Current(); PlayerPrefs::SetInt("OverrideLanguage", 4); },
                      [](const ConfigurationModel& m) { return m.GeneralSetting.Language == "en"; }},
        MigrationCase{"LanguageZeroStaysAuto", [] { Current(); PlayerPrefs::SetInt("OverrideLanguage", 0); },
                      [](const ConfigurationModel& m) { return m.GeneralSetting.Language == "auto"; }},
        MigrationCase{"LanguageThreeIsTraditional", [] { Current(); PlayerPrefs::SetInt("OverrideLanguage", 3); },
                      [](const ConfigurationModel& m) { return m.GeneralSetting.Language == "zh-Hant-TW"; }},
        MigrationCase{"FpsSevenIsAutomatic", [] { Current(); PlayerPrefs::SetInt("FPS", 7); },
                      [](const ConfigurationModel& m) { return m.VideoSetting.FrameRate == 0; }},
        MigrationCase{"FpsEightIsUnlimited", [] { Current(); PlayerPrefs::SetInt("FPS", 8); },
                      [](const ConfigurationModel& m) { return m.VideoSetting.FrameRate == -1; }},
        // Before version 1 the table had one entry less: indexes above 3 move up by one.
        MigrationCase{"OldFpsIndexIsRaised", [] { PlayerPrefs::SetInt("FPS", 7); },
                      [](const ConfigurationModel& m) { return m.VideoSetting.FrameRate == -1; }},
        MigrationCase{"OldLowFpsIndexIsKept", [] { PlayerPrefs::SetInt("FPS", 3); },
                      [](const ConfigurationModel& m) { return m.VideoSetting.FrameRate == 144; }},
        MigrationCase{"DarknessIsScaled", [] { Current(); PlayerPrefs::SetFloat("BackgroundDarkness", 1.0f); },
                      [](const ConfigurationModel& m) { return std::abs(m.GameplaySetting.BackgroundDim - 0.7f) < 1e-6f; }},
        MigrationCase{"OldVolumesAreDropped", [] { PlayerPrefs::SetFloat("BGMVolume", 0.2f); },
                      [](const ConfigurationModel& m) { return m.AudioSetting.BGMVolume == 0.75f; }},
        MigrationCase{"BooleansAnyCase",
                      [] {
                          // The text " tRUE " checks that blanks and letter case are ignored.
                          // RenderOutsideSafeArea turns into its opposite, so "False" becomes
                          // RenderWithinSafeArea = true. Behaviour 1 maps to "DoubleClick".
                          Current();
                          PlayerPrefs::SetString("EnableVSync", " tRUE ");
                          PlayerPrefs::SetString("RenderOutsideSafeArea", "False");
                          PlayerPrefs::SetInt("SongItemBehaviour", 1);
                      },
                      [](const ConfigurationModel& m) {
                          return m.VideoSetting.EnableVSync && m.VideoSetting.RenderWithinSafeArea &&
                                 m.GameplaySetting.TimeSavingRetryPolicy == "DoubleClick";
                      }}),
    [](const testing::TestParamInfo<MigrationCase>& info) { return info.param.name; });

TEST_F(ConfigurationStore, PreferenceThatIsNotABooleanFailsTheFirstRunAndWritesNothing) {
    // The text is neither true nor false. The migration does not guess a value but fails as a
    // whole, and ordinary saves are then refused just as after a broken file.
    PlayerPrefs::SetString("NoHitSnd", "maybe");
    ConfigurationDaemon daemon(path.string());
    EXPECT_FALSE(daemon.Succeed());
    daemon.SaveConfiguration(false);
    // With no file written, the next start is again a first run and can repeat the migration.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(PlayerPrefs::GetString("NoHitSnd"), "maybe") << "preferences are left as they are";
}

TEST_F(ConfigurationStore, KillDuringASaveLoopNeverLeavesATornFile) {
    ConfigurationModel a;
    ConfigurationModel b;
    // The two models differ greatly in length, so a cut or mixed file would either fail to parse
    // or show a language that belongs to neither.
    b.GeneralSetting.Language = std::string(4000, 'x');
    {
        ConfigurationDaemon daemon(path.string());
        // A complete file exists before the first kill, so the read below has something valid even
        // if a child dies before its first save.
        daemon.Config() = a;
        daemon.SaveConfiguration(false);
    }
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves without end and leaves only by being killed, so it never returns into
        // the test program. Even steps write b and odd steps write a.
        if (child == 0) {
            ConfigurationDaemon daemon(path.string());
            for (int i = 0;; ++i) {
                daemon.Config() = (i % 2) ? a : b;
                daemon.SaveConfiguration(false);
            }
        }
        // The waits run from 40 ms to 159 ms (40 + 17 * 7), so the kills hit different moments of
        // the loop. SIGKILL cannot be caught, so no destructor gets to finish a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 17 * round));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone, and no longer writing, before the file is
        // read.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Either model is acceptable, since the kill may come before or after a rename; what
        // counts is that the file is one of them in full.
        const ConfigurationModel read = ConfigurationToml::Read(TestSupport::ReadFile(path));
        EXPECT_TRUE(read.GeneralSetting.Language == a.GeneralSetting.Language ||
                    read.GeneralSetting.Language == b.GeneralSetting.Language)
            << "round " << round;
    }
}

TEST(VexCfg, FacadeUsesTheDaemonOfItsPath) {
    TestSupport::TempFolder folder{"orvane-vexcfg"};
    const std::string path = folder / "config.toml";
    // The facade is static, so it is given this test's path before its first use here.
    VexCfg::ResetForTesting(path);
    EXPECT_TRUE(VexCfg::Succeed());
    VexCfg::Config().VideoSetting.Resolution = "800x600";
    // The file is read straight afterwards without any wait, so this call has to finish the write
    // before it returns.
    VexCfg::SaveImmediate();
    EXPECT_EQ(ConfigurationToml::Read(TestSupport::ReadFile(path)).VideoSetting.Resolution, "800x600");
    VexCfg::ResetForTesting("");
}

} // namespace
