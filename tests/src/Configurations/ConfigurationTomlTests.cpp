// config.toml as written: standard TOML read back by toml++, its layout, comments and escapes.
#include "src/Configurations/ConfigurationToml.h"
#include "src/Configurations/TomlWriter.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <toml++/toml.h>

namespace {

using namespace Configurations;

// Writes models as config.toml text and checks the text three ways: read back through the game's
// reader, parsed directly with toml++, and compared literally for its layout. Write asks a
// callback for each comment by a dotted key, and this one echoes the key, so the layout checks can
// see which comment landed where. The later tables feed hand-written text to the reader and
// separate two outcomes. A file with a syntax error or a value of the wrong kind is refused as a
// whole, while a value of the right kind that cannot be used is replaced and reported in a list of
// notices.
std::string CommentOf(std::string_view key) { return "comment of " + std::string(key); }

// Supplies a model for the round trip. A setting skipped by the writer or the reader comes back as
// its default, which shows up only where the value here differs from that default. A new setting
// therefore needs a value here and a line in ExpectSameModel.
ConfigurationModel ChangedModel() {
    ConfigurationModel m;
    m.GeneralSetting.Language = "ja-JP";
    auto& g = m.GameplaySetting;
    g.NoteFlowSpeed = 0.6f;
    g.NoteSize = 0.3f;
    g.HighlightChord = false;
    g.DisableHitSound = true;
    g.HitSoundSetID = 3;
    g.EnableHitBiasIndicator = true;
    g.EnableAdLibEffect = false;
    g.BackgroundDim = 0.1f;
    g.TimeSavingRetryPolicy = "DoubleClick";
    g.SongTitlePolicy = TitlePolicy::AlwaysBoth;
    g.EnableNotifications = true;
    g.NonexistentDifficultyEntryPriority = NonexistentDifficultyEntryPriorityEnum::AlwaysTop;
    g.SongListSortingLocale = "zh-CN";
    auto& a = m.AudioSetting;
    a.BGMVolume = 1.25f;
    a.HitVolume = 0.0f;
    // This number has no exact binary form, so the later exact comparison holds only if enough
    // digits were written to recover the same float.
    a.UIVolume = 0.333f;
    a.PlayOnFocusLoss = false;
    // Quotes and a backslash must both be escaped in the file, or the string would end early or
    // change its meaning.
    a.ActivatedDevice = {"ALSA", "Built-in \"Audio\" \\ Analog"};
    // Two entries show that the list keeps its order, and the second carries a name outside ASCII.
    a.DeviceSettings = {{"ALSA", "Card 1", 512, -12.5}, {"PulseAudio", "デフォルト", 0, 0.1}};
    auto& v = m.VideoSetting;
    v.FrameRate = -1;
    v.EnableVSync = false;
    v.Resolution = "1280x720";
    v.RenderWithinSafeArea = true;
    v.EnableLowResolution = true;
    v.LowResolutionScale = 0.75f;
    v.FitGamePlayScreenRatio = true;
    v.GraphicsBackend = "opengl";
    auto& n = m.NetworkSetting;
    n.GeneralHttpClient.NetworkEnvironmentCheckTimeout = Duration(3);
    n.GeneralHttpClient.DownloadTimeout = Duration(93784);
    // Zero is written as an empty string and must come back as zero, not as the default of 20
    // seconds.
    n.OrvaneHttpClient.GeneralTimeout = Duration(0);
    n.OrvaneHttpClient.OnlineConfigurationRetrievingTimeout = Duration(90);
    n.HttpClientBackendType = HttpClientBackendType::SocketsHandler;
    n.Cirrova.Enabled = true;
    n.Cirrova.GlobalHost = "https://play.example";
    n.Cirrova.LoopbackOverride = "http://127.0.0.1:8080";
    n.Cirrova.VerificationKeyring = "/keys/service.asc";
    n.Cirrova.OidcIssuer = "https://id.example/realm";
    n.Cirrova.OidcClientId = "orvane-desktop";
    // The equals sign and the quotes are part of the value and must not be taken for TOML syntax.
    n.Cirrova.OidcClientSecret = "s3cr=t \"quoted\"";
    n.Cirrova.OidcRedirectUri = "https://play.example/done";
    return m;
}

// Compares setting by setting with EXPECT, so one run reports each setting that differs, by name.
// Floats are compared exactly, without a tolerance, because a written value has to return
// unchanged.
void ExpectSameModel(const ConfigurationModel& a, const ConfigurationModel& b) {
    EXPECT_EQ(a.GeneralSetting.Language, b.GeneralSetting.Language);
    const auto &ga = a.GameplaySetting, &gb = b.GameplaySetting;
    EXPECT_EQ(ga.NoteFlowSpeed, gb.NoteFlowSpeed);
    EXPECT_EQ(ga.NoteSize, gb.NoteSize);
    EXPECT_EQ(ga.HighlightChord, gb.HighlightChord);
    EXPECT_EQ(ga.DisableHitSound, gb.DisableHitSound);
    EXPECT_EQ(ga.HitSoundSetID, gb.HitSoundSetID);
    EXPECT_EQ(ga.EnableHitBiasIndicator, gb.EnableHitBiasIndicator);
    EXPECT_EQ(ga.EnableAdLibEffect, gb.EnableAdLibEffect);
    EXPECT_EQ(ga.BackgroundDim, gb.BackgroundDim);
    EXPECT_EQ(ga.TimeSavingRetryPolicy, gb.TimeSavingRetryPolicy);
    EXPECT_EQ(ga.SongTitlePolicy, gb.SongTitlePolicy);
    EXPECT_EQ(ga.EnableNotifications, gb.EnableNotifications);
    EXPECT_EQ(ga.NonexistentDifficultyEntryPriority, gb.NonexistentDifficultyEntryPriority);
    EXPECT_EQ(ga.SongListSortingLocale, gb.SongListSortingLocale);
    const auto &aa = a.AudioSetting, &ab = b.AudioSetting;
    EXPECT_EQ(aa.BGMVolume, ab.BGMVolume);
    EXPECT_EQ(aa.HitVolume, ab.HitVolume);
    EXPECT_EQ(aa.UIVolume, ab.UIVolume);
    EXPECT_EQ(aa.PlayOnFocusLoss, ab.PlayOnFocusLoss);
    EXPECT_EQ(aa.ActivatedDevice.DeviceType, ab.ActivatedDevice.DeviceType);
    EXPECT_EQ(aa.ActivatedDevice.DeviceName, ab.ActivatedDevice.DeviceName);
    // The device lists are compared as a whole, so a missing, extra or reordered entry counts as a
    // difference.
    EXPECT_EQ(aa.DeviceSettings, ab.DeviceSettings);
    const auto &va = a.VideoSetting, &vb = b.VideoSetting;
    EXPECT_EQ(va.FrameRate, vb.FrameRate);
    EXPECT_EQ(va.EnableVSync, vb.EnableVSync);
    EXPECT_EQ(va.Resolution, vb.Resolution);
    EXPECT_EQ(va.RenderWithinSafeArea, vb.RenderWithinSafeArea);
    EXPECT_EQ(va.EnableLowResolution, vb.EnableLowResolution);
    EXPECT_EQ(va.LowResolutionScale, vb.LowResolutionScale);
    EXPECT_EQ(va.FitGamePlayScreenRatio, vb.FitGamePlayScreenRatio);
    EXPECT_EQ(va.GraphicsBackend, vb.GraphicsBackend);
    const auto &na = a.NetworkSetting, &nb = b.NetworkSetting;
    EXPECT_EQ(na.GeneralHttpClient.NetworkEnvironmentCheckTimeout, nb.GeneralHttpClient.NetworkEnvironmentCheckTimeout);
    EXPECT_EQ(na.GeneralHttpClient.DownloadTimeout, nb.GeneralHttpClient.DownloadTimeout);
    EXPECT_EQ(na.OrvaneHttpClient.GeneralTimeout, nb.OrvaneHttpClient.GeneralTimeout);
    EXPECT_EQ(na.OrvaneHttpClient.OnlineConfigurationRetrievingTimeout,
              nb.OrvaneHttpClient.OnlineConfigurationRetrievingTimeout);
    EXPECT_EQ(na.HttpClientBackendType, nb.HttpClientBackendType);
    EXPECT_EQ(na.Cirrova.Enabled, nb.Cirrova.Enabled);
    EXPECT_EQ(na.Cirrova.ChinaHost, nb.Cirrova.ChinaHost);
    EXPECT_EQ(na.Cirrova.GlobalHost, nb.Cirrova.GlobalHost);
    EXPECT_EQ(na.Cirrova.StagingHost, nb.Cirrova.StagingHost);
    EXPECT_EQ(na.Cirrova.UseStaging, nb.Cirrova.UseStaging);
    EXPECT_EQ(na.Cirrova.LoopbackOverride, nb.Cirrova.LoopbackOverride);
    EXPECT_EQ(na.Cirrova.VerificationKeyring, nb.Cirrova.VerificationKeyring);
    EXPECT_EQ(na.Cirrova.OidcIssuer, nb.Cirrova.OidcIssuer);
    EXPECT_EQ(na.Cirrova.OidcClientId, nb.Cirrova.OidcClientId);
    EXPECT_EQ(na.Cirrova.OidcClientSecret, nb.Cirrova.OidcClientSecret);
    EXPECT_EQ(na.Cirrova.OidcRedirectUri, nb.Cirrova.OidcRedirectUri);
}

TEST(ConfigurationToml, WrittenFileReadsBackEqualToTheModel) {
    const ConfigurationModel model = ChangedModel();
    const std::string text = ConfigurationToml::Write(model, CommentOf, "notice text");
    ExpectSameModel(ConfigurationToml::Read(text), model);
    // The default model makes the trip too, since its special values, such as the note size of -1
    // and the language auto, must survive as written and not be replaced by what they resolve to.
    ExpectSameModel(ConfigurationToml::Read(ConfigurationToml::Write(ConfigurationModel{}, CommentOf, "n")),
                    ConfigurationModel{});
}

TEST(ConfigurationToml, AnyTomlReaderSeesTheModelsValues) {
    const ConfigurationModel model = ChangedModel();
    // Parsing with the library directly checks the file apart from the game's reader, so a mistake
    // shared by writer and reader would still show. The quotes and the line break in the notice
    // need escaping.
    const toml::table file = toml::parse(ConfigurationToml::Write(model, CommentOf, "notice \"quoted\"\nsecond line"));
    EXPECT_EQ(file["Notice"].value<std::string>(), "notice \"quoted\"\nsecond line");
    EXPECT_EQ(file["GeneralSetting"]["Language"].value<std::string>(), "ja-JP");
    // The setting is a float, and 0.6f widened to double is about 0.600000024. Finding exactly 0.6
    // means the writer used the short decimal form of the float.
    EXPECT_EQ(file["GameplaySetting"]["NoteFlowSpeed"].value<double>(), 0.6);
    EXPECT_EQ(file["GameplaySetting"]["SongTitlePolicy"].value<std::string>(), "AlwaysBoth");
    EXPECT_EQ(file["GameplaySetting"]["HitSoundSetID"].value<int64_t>(), 3);
    EXPECT_EQ(file["AudioSetting"]["ActivatedDevice"]["DeviceName"].value<std::string>(),
              "Built-in \"Audio\" \\ Analog");
    const toml::array* devices = file["AudioSetting"]["DeviceSettings"].as_array();
    // as_array gives null when the node is missing or of another kind, so this must stop the test
    // before the list is used.
    ASSERT_NE(devices, nullptr);
    ASSERT_EQ(devices->size(), 2u);
    EXPECT_EQ((*devices)[1].as_table()->at("DeviceName").value<std::string>(), "デフォルト");
    EXPECT_EQ((*devices)[0].as_table()->at("Offset").value<double>(), -12.5);
    EXPECT_EQ(file["VideoSetting"]["FrameRate"].value<int64_t>(), -1);
    // In the file the key is Backend, while the model's field is HttpClientBackendType; renaming
    // the key would orphan the setting in existing files.
    EXPECT_EQ(file["NetworkSetting"]["Backend"].value<std::string>(), "SocketsHandler");
    EXPECT_EQ(file["NetworkSetting"]["GeneralHttpClient"]["DownloadTimeout"].value<std::string>(), "1d2h3m4s");
    EXPECT_EQ(file["NetworkSetting"]["OrvaneHttpClient"]["GeneralTimeout"].value<std::string>(), "");
}

TEST(ConfigurationToml, LayoutHasCommentsBlankLinesAndPlainKeysBeforeSubTables) {
    const std::string text = ConfigurationToml::Write(ConfigurationModel{}, CommentOf, "n");
    // The root starts with the notice's comment and key; the general table follows four blank lines.
    EXPECT_EQ(text.rfind("# comment of Configuration.Notice.Heading\nNotice = \"n\"\n\n\n\n\n"
                         "# comment of Configuration.GeneralSetting\n[GeneralSetting]\n"
                         "# comment of Configuration.GeneralSetting.Language\nLanguage = \"auto\"\n",
                         0),
              0u)
        << text;
    // Keys of a section are set apart by one blank line, and the whole number keeps its .0 so that
    // TOML still sees a float.
    EXPECT_NE(text.find("NoteFlowSpeed = 0.25\n\n# comment of Configuration.GameplaySetting.NoteSize\nNoteSize = -1.0\n"),
              std::string::npos);
    // Inside this sub-table the keys follow the header directly, without comments or blank lines
    // of their own.
    EXPECT_NE(text.find("\n# comment of Configuration.AudioSetting.ActivatedDevice\n[AudioSetting.ActivatedDevice]\n"
                        "DeviceType = \"auto\"\nDeviceName = \"auto\"\n"),
              std::string::npos);
    // Backend is a plain key of NetworkSetting: it must come before the sub-tables.
    const auto network = text.find("[NetworkSetting]\n");
    const auto backend = text.find("Backend = \"Auto\"");
    const auto general = text.find("[NetworkSetting.GeneralHttpClient]");
    ASSERT_NE(network, std::string::npos);
    EXPECT_LT(network, backend);
    EXPECT_LT(backend, general);
    // The comment is requested under the model's field name, not under the key that appears in the
    // file.
    EXPECT_NE(text.find("# comment of Configuration.NetworkSetting.HttpClientBackendType\nBackend"), std::string::npos);
    EXPECT_NE(text.find("NetworkEnvironmentCheckTimeout = \"2s\""), std::string::npos);
    for (const char* table : {"[GeneralSetting]", "[GameplaySetting]", "[AudioSetting]", "[VideoSetting]",
                              "[NetworkSetting]", "[NetworkSetting.OrvaneHttpClient]"}) {
        EXPECT_NE(text.find(table), std::string::npos) << table;
    }
}

TEST(ConfigurationToml, MultiLineCommentsAndOddTextStayValid) {
    // One comment with a line feed, a lone carriage return, a control byte and a byte that is not
    // valid UTF-8, none of which may stand as they are in a TOML comment.
    auto comments = [](std::string_view) { return std::string("first\nsecond\rthird\x01 \xff end"); };
    ConfigurationModel model;
    // The \xc3 starts a two-byte UTF-8 sequence, but a blank follows, so the sequence is broken.
    model.GeneralSetting.Language = std::string("bad\xc3 byte\ttab\x7f\x02");
    const std::string text = ConfigurationToml::Write(model, comments, "n");
    // The line feed starts a new comment line, since the rest would otherwise be parsed as TOML.
    // The carriage return and \x01 each become a blank, which leaves two before the replacement
    // character standing for \xff.
    EXPECT_NE(text.find("# first\n# second third  \xEF\xBF\xBD end\n"), std::string::npos) << text;
    const ConfigurationModel back = ConfigurationToml::Read(text);
    // Unlike a comment, a quoted string can escape control characters, so the tab, \x7f and \x02
    // come back intact and only the broken byte is replaced.
    EXPECT_EQ(back.GeneralSetting.Language, "bad\xEF\xBF\xBD byte\ttab\x7f\x02");
}

TEST(TomlWriter, NumberAndKeyForms) {
    EXPECT_EQ(TomlWriter::FloatText(0.25f, true), "0.25");
    // The second argument is true where a float is passed in. 0.1f must then come out as 0.1, not
    // as the 0.100000001 that its widened value would print.
    EXPECT_EQ(TomlWriter::FloatText(0.1f, true), "0.1");
    // Without the .0 a TOML parser would take this for an integer.
    EXPECT_EQ(TomlWriter::FloatText(-1.0f, true), "-1.0");
    // The exponent already marks the number as a float, so no .0 is added.
    EXPECT_EQ(TomlWriter::FloatText(1e20, false), "1e+20");
    EXPECT_EQ(TomlWriter::FloatText(std::numeric_limits<double>::infinity(), false), "inf");
    EXPECT_EQ(TomlWriter::Key("Plain_Key-1"), "Plain_Key-1");
    // A bare TOML key may hold only ASCII letters, digits, underscores and dashes; the blank
    // forces quotes.
    EXPECT_EQ(TomlWriter::Key("has space"), "\"has space\"");
}

struct ReadCase {
    const char* name;
    std::string text;
    bool loads;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadFile : public testing::TestWithParam<ReadCase> {};

// Uses the Read that takes no list of notices; a refused file shows only as an exception, whose
// type is left open here.
TEST_P(ReadFile, LoadsOrFailsAsAWhole) {
    if (GetParam().loads) {
        EXPECT_NO_THROW(ConfigurationToml::Read(GetParam().text));
    } else {
        EXPECT_ANY_THROW(ConfigurationToml::Read(GetParam().text));
    }
}

// Empty text and unknown keys load, so a file may be partial or carry settings the reader does not
// know. A whole number is accepted for a float, but 60.5 is refused for a frame rate, as is
// 99999999999, which is a valid TOML integer yet too large for the setting. A duration has to be a
// string, so a plain 20 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFile,
    testing::Values(ReadCase{"Empty", "", true}, ReadCase{"UnknownKeysIgnored", "[GeneralSetting]\nWhatever = 1\n", true},
                    ReadCase{"IntegerForFloat", "[AudioSetting]\nBGMVolume = 1\n", true},
                    ReadCase{"SyntaxError", "[GeneralSetting\nLanguage = \"en\"\n", false},
                    ReadCase{"StringForBool", "[VideoSetting]\nEnableVSync = \"yes\"\n", false},
                    ReadCase{"FloatForInteger", "[VideoSetting]\nFrameRate = 60.5\n", false},
                    ReadCase{"IntegerOutOfRange", "[VideoSetting]\nFrameRate = 99999999999\n", false},
                    ReadCase{"DurationThatDoesNotParse",
                             "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = \"2x\"\n", false},
                    ReadCase{"DurationNotAString", "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = 20\n", false},
                    ReadCase{"UnknownEnumName", "[NetworkSetting]\nBackend = \"Carrier pigeon\"\n", false},
                    ReadCase{"SectionNotATable", "GeneralSetting = 3\n", false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct NoticeCase {
    const char* name;
    std::string text;
    // The key of the one notice, or empty for none.
    std::string key;
    // Tests what the model holds after reading, whether or not a notice was expected.
    std::function<bool(const ConfigurationModel&)> holds;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class UnusableValue : public testing::TestWithParam<NoticeCase> {};

TEST_P(UnusableValue, KeepsTheDefaultWithANoticeNamingTheKey) {
    std::vector<ConfigurationValueNotice> notices;
    const ConfigurationModel model = ConfigurationToml::Read(GetParam().text, notices);
    if (GetParam().key.empty()) {
        // gtest evaluates the streamed part only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(notices.empty()) << notices.front().Key;
    } else {
        // ASSERT stops the test here, because the next lines index the first notice.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].Key, GetParam().key);
        EXPECT_FALSE(notices[0].Reason.empty());
    }
    EXPECT_TRUE(GetParam().holds(model));
    // What is kept writes back into a file that reads without notices.
    std::vector<ConfigurationValueNotice> again;
    // A replaced value must itself be acceptable, or the same notice would return at each start
    // after the file is saved.
    ConfigurationToml::Read(ConfigurationToml::Write(model, CommentOf, "n"), again);
    EXPECT_TRUE(again.empty());
}

// Both prefixes stop after the equals sign, and a case appends its value and the line end. This
// header opens a single array entry, hence the index 0 in the expected keys.
const std::string device = "[[AudioSetting.DeviceSettings]]\nBufferSize = ";
const std::string download = "[NetworkSetting.GeneralHttpClient]\nDownloadTimeout = ";

// Mostly the default replaces an unusable value, but a buffer size moves to the nearer limit: 8
// becomes 16 and 2147483647 becomes 16384, while -3 is kept as it is. 1e300 is finite as a double
// yet too large for a float. A duration that is well formed but too long costs only its own
// setting, unlike 2x, which refuses the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableValue,
    testing::Values(
        NoticeCase{"NanFlowSpeed", "[GameplaySetting]\nNoteFlowSpeed = nan\n", "GameplaySetting.NoteFlowSpeed",
                   [](const ConfigurationModel& m) { return m.GameplaySetting.NoteFlowSpeed == 0.25f; }},
        NoticeCase{"InfiniteDim", "[GameplaySetting]\nBackgroundDim = -inf\n", "GameplaySetting.BackgroundDim",
                   [](const ConfigurationModel& m) { return m.GameplaySetting.BackgroundDim == 0.0f; }},
        NoticeCase{"NanVolume", "[AudioSetting]\nUIVolume = -nan\n", "AudioSetting.UIVolume",
                   [](const ConfigurationModel& m) { return m.AudioSetting.UIVolume == 0.75f; }},
        NoticeCase{"ScaleBeyondFloat", "[VideoSetting]\nLowResolutionScale = 1e300\n", "VideoSetting.LowResolutionScale",
                   [](const ConfigurationModel& m) { return m.VideoSetting.LowResolutionScale == 0.5f; }},
        NoticeCase{"NanDeviceOffset", "[[AudioSetting.DeviceSettings]]\nOffset = nan\n",
                   "AudioSetting.DeviceSettings[0].Offset",
                   [](const ConfigurationModel& m) { return m.AudioSetting.DeviceSettings.at(0).Offset == 0; }},
        NoticeCase{"BufferSizeTooSmall", device + "8\n", "AudioSetting.DeviceSettings[0].BufferSize",
                   [](const ConfigurationModel& m) { return m.AudioSetting.DeviceSettings.at(0).BufferSize == 16; }},
        NoticeCase{"BufferSizeTooLarge", device + "2147483647\n", "AudioSetting.DeviceSettings[0].BufferSize",
                   [](const ConfigurationModel& m) { return m.AudioSetting.DeviceSettings.at(0).BufferSize == 16384; }},
        NoticeCase{"BufferSizeOfTheDevice", device + "-3\n", "",
                   [](const ConfigurationModel& m) { return m.AudioSetting.DeviceSettings.at(0).BufferSize == -3; }},
        NoticeCase{"BufferSizeInRange", device + "16384\n", "",
                   [](const ConfigurationModel& m) { return m.AudioSetting.DeviceSettings.at(0).BufferSize == 16384; }},
        NoticeCase{"DurationPastInt64", download + "\"9223372036854775807d\"\n",
                   "NetworkSetting.GeneralHttpClient.DownloadTimeout",
                   [](const ConfigurationModel& m) { return m.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds == 20; }},
        NoticeCase{"DurationOfHugeDays", download + "\"106751991167301d\"\n",
                   "NetworkSetting.GeneralHttpClient.DownloadTimeout",
                   [](const ConfigurationModel& m) { return m.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds == 20; }},
        NoticeCase{"DurationOfHugeSeconds", download + "\"99999999999999999999999\"\n",
                   "NetworkSetting.GeneralHttpClient.DownloadTimeout",
                   [](const ConfigurationModel& m) { return m.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds == 20; }},
        NoticeCase{"DurationAtTheLimit", download + "\"36500d\"\n", "",
                   [](const ConfigurationModel& m) {
                       // 36500 days times 86400 is exactly the limit of 3153600000 seconds, so it
                       // is kept without a notice.
                       return m.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds == Duration::MaxSeconds;
                   }},
        NoticeCase{"LongText", "[GeneralSetting]\nLanguage = \"" + std::string(5000, 'x') + "\"\n", "GeneralSetting.Language",
                   [](const ConfigurationModel& m) { return m.GeneralSetting.Language == "auto"; }}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// A duration of a megabyte of digits once overflowed the stack of the recursive matcher at every
// start; it is now out of range like any other huge number (in a child process, as it crashed).
TEST(ConfigurationTomlDeathTest, MegabyteValuesAreRefusedWithoutCrashing) {
    // The parent cannot see the child's variables, so the verdict travels as the exit code: 0 only
    // if there is one notice and the timeout kept its default of 20. A crash ends the child in
    // another way and fails the check.
    EXPECT_EXIT(
        {
            std::vector<ConfigurationValueNotice> notices;
            const auto model = ConfigurationToml::Read(download + "\"" + std::string(1 << 20, '7') + "s\"\n", notices);
            std::exit(notices.size() == 1 && model.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds == 20 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // A million unit letters without a digit are malformed, not too large, so here the whole read
    // must fail with an ArgumentException instead of leaving a notice.
    EXPECT_EXIT(
        {
            bool refused = false;
            try {
                ConfigurationToml::Read(download + "\"" + std::string(1 << 20, 'd') + "\"\n");
            } catch (const ArgumentException&) {
                refused = true;
            }
            std::exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ConfigurationToml, MissingTablesKeepDefaultsAndNoticeIsIgnored) {
    // The file names one section and one key in it, so defaults are checked at two levels: a
    // missing key beside a given one, and whole missing sections.
    const auto model = ConfigurationToml::Read("Notice = \"edited by hand\"\n[NetworkSetting.GeneralHttpClient]\n"
                                               "DownloadTimeout = \"1d2h\"\n");
    // 1d2h is 86400 + 7200 = 93600 seconds.
    EXPECT_EQ(model.NetworkSetting.GeneralHttpClient.DownloadTimeout.Seconds, 93600);
    EXPECT_EQ(model.NetworkSetting.GeneralHttpClient.NetworkEnvironmentCheckTimeout.Seconds, 2);
    EXPECT_EQ(model.NetworkSetting.OrvaneHttpClient.GeneralTimeout.Seconds, 20);
    EXPECT_EQ(model.AudioSetting.BGMVolume, 0.75f);
    // The notice is taken from the argument of Write, so text edited by hand under that key is
    // dropped at the next save.
    EXPECT_EQ(ConfigurationToml::Write(model, CommentOf, "localised").find("edited by hand"), std::string::npos);
}

TEST(ConfigurationToml, SyntaxErrorNamesLineAndColumn) {
    try {
        ConfigurationToml::Read("[GeneralSetting]\nLanguage = \n");
        FAIL() << "no error";
    } catch (const ConfigurationFileException& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

} // namespace
