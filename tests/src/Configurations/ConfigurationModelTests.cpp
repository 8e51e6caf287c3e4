// Durations, the clamped reads of the model, resolutions and the configured language.
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Configurations/Duration.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace Configurations;
using CME = ConfigurationModelExtension;

// Checks how raw settings turn into usable values: duration text into seconds and back, numbers
// pulled into their limits when read, resolution text matched against the screen's modes, and
// language tags mapped to the game's languages. The larger groups are tables, where a struct holds
// the input and the expected result, a parameterised fixture runs one check per entry, and PrintTo
// gives the entry a readable form in test output. The model keeps whatever it was given; the
// limits are applied by the getters, so the clamp cases store a raw value first and then read it
// through a getter.
struct DurationCase {
    std::string text;
    std::optional<std::int64_t> seconds; // nothing: refused
};

void PrintTo(const DurationCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DurationParse : public testing::TestWithParam<DurationCase> {};

TEST_P(DurationParse, ReadsTheText) {
    const auto parsed = Duration::TryParse(GetParam().text);
    // Both sides must agree on whether there is a value before either is dereferenced; a refused
    // case has no expected seconds to read.
    ASSERT_EQ(parsed.has_value(), GetParam().seconds.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->Seconds, *GetParam().seconds);
    }
}

// Units run from days down to seconds, so 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784, while 4s3m
// is refused for its order and 1H for its capital. Empty text means zero and is not a refusal. A
// bare number counts seconds, and blanks around it are dropped.
INSTANTIATE_TEST_SUITE_P(Cases, DurationParse,
                         testing::Values(DurationCase{"", 0}, DurationCase{"90", 90}, DurationCase{"20s", 20},
                                         DurationCase{"1d2h3m4s", 93784}, DurationCase{"1d2h", 93600},
                                         DurationCase{"4s3m", std::nullopt}, DurationCase{"1H", std::nullopt},
                                         DurationCase{"2x", std::nullopt}, DurationCase{" 15 ", 15}));

TEST(Duration, TextFormAndRefusals) {
    EXPECT_EQ(Duration(93784).ToString(), "1d2h3m4s");
    EXPECT_EQ(Duration(20).ToString(), "20s");
    EXPECT_EQ(Duration(90).ToString(), "1m30s");
    // Zero has no unit worth writing, so its text is empty. The next check depends on the parser
    // taking empty text as zero; otherwise a zero timeout could not be stored.
    EXPECT_EQ(Duration(0).ToString(), "");
    EXPECT_EQ(Duration::FromText(Duration(0).ToString()).Seconds, 0);
    // A unit without digits is a format error, a negative number an argument error.
    EXPECT_THROW(Duration::TryParse("s"), FormatException);
    // EXPECT_THROW checks only the type, so the message is compared in a handler, and FAIL covers
    // the path where nothing is thrown.
    try {
        Duration::TryParse("-5");
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "fail to parse arguments: -5");
    }
    // Past 100 years is out of range however it is written, so nothing can overflow and whatever
    // parses writes back into text that parses to the same value.
    for (const char* huge : {"106751991167301d", "9223372036854775807d", "36501d", "3153600001",
                             "99999999999999999999999", "99999999999999999999999s", "1d99999999999999999999h"}) {
        // These fail at different stages. 106751991167301 fits in 64 bits as a day count, but
        // times 86400 it passes the largest signed value; the long runs of nines do not fit at
        // all; 36501d and 3153600001 are one day and one second past the limit.
        EXPECT_THROW(Duration::TryParse(huge), DurationOutOfRangeException) << huge;
    }
    EXPECT_THROW(Duration::FromInteger(std::numeric_limits<std::int64_t>::max()), DurationOutOfRangeException);
    // The limit itself is still accepted, and its text form must read back to the same value.
    const Duration longest = Duration::FromInteger(Duration::MaxSeconds);
    EXPECT_EQ(Duration::FromText(longest.ToString()), longest);
    // A field may be larger than its unit normally allows. 36499d23h59m is 60 seconds short of
    // 36500 days, so 60s lands exactly on the limit of 3153600000.
    EXPECT_EQ(Duration::TryParse("36499d23h59m60s")->Seconds, Duration::MaxSeconds);
    try {
        // TryParse answers 2x with an empty result, but FromText has none to give, so it throws
        // with the text in the message.
        Duration::FromText("2x");
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "fail to parse arguments: 2x");
    }
}

// One row of the clamp table: set changes a default model, read fetches the value through a
// getter. Results are double so that sizes, volumes and whole frame rates share one table.
struct ClampCase {
    const char* name;
    std::function<void(ConfigurationModel&)> set;
    std::function<double(const ConfigurationModel&)> read;
    double expected;
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

class Clamp : public testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, GivesTheUsableValue) {
    ConfigurationModel model;
    GetParam().set(model);
    // The setters take floats, and 0.6f widened to double is not the double 0.6. Narrowing both
    // sides first removes that difference.
    EXPECT_FLOAT_EQ(static_cast<float>(GetParam().read(model)), static_cast<float>(GetParam().expected));
}

// The setter factories capture v by value, because the returned closure is stored in a case and
// runs long after the factory has returned.
auto FlowSpeed(float v) {
    return [v](ConfigurationModel& m) { m.GameplaySetting.NoteFlowSpeed = v; };
}
auto NoteSize(float v) {
    return [v](ConfigurationModel& m) { m.GameplaySetting.NoteSize = v; };
}
auto Dim(float v) {
    return [v](ConfigurationModel& m) { m.GameplaySetting.BackgroundDim = v; };
}
// Fills the three volumes with the same number, so one setter serves the music, hit and interface
// cases and the reader decides which volume is checked.
auto Volumes(float v) {
    return [v](ConfigurationModel& m) { m.AudioSetting.BGMVolume = m.AudioSetting.HitVolume = m.AudioSetting.UIVolume = v; };
}
auto Scale(float v) {
    return [v](ConfigurationModel& m) { m.VideoSetting.LowResolutionScale = v; };
}
auto Frames(int v) {
    return [v](ConfigurationModel& m) { m.VideoSetting.FrameRate = v; };
}
double ReadFlow(const ConfigurationModel& m) { return CME::GetNoteFlowSpeed(m.GameplaySetting); }
double ReadCalculatedFlow(const ConfigurationModel& m) { return CME::GetCalculatedNoteFlowSpeed(m.GameplaySetting); }
double ReadSize(const ConfigurationModel& m) { return CME::GetNoteSize(m.GameplaySetting); }
// The scale is the usable size plus one, so a stored -1 first becomes the default 0.1 and then
// 1.1.
double ReadScale(const ConfigurationModel& m) { return CME::GetCalculatedNoteScale(m.GameplaySetting); }
double ReadDim(const ConfigurationModel& m) { return CME::GetBackgroundDim(m.GameplaySetting); }
double ReadBgm(const ConfigurationModel& m) { return CME::GetBGMVolume(m.AudioSetting); }
double ReadHit(const ConfigurationModel& m) { return CME::GetHitVolume(m.AudioSetting); }
double ReadUi(const ConfigurationModel& m) { return CME::GetUIVolume(m.AudioSetting); }
double ReadLowRes(const ConfigurationModel& m) { return CME::GetLowResolutionScale(m.VideoSetting); }
// The 120 is what an automatic rate, stored as 0, resolves to. A fixed 144 ignores it, and -1
// gives 10000.
double ReadFps120(const ConfigurationModel& m) { return CME::GetFPS(m.VideoSetting, 120); }

// Values below the range are not treated alike: a negative flow speed or note size selects the
// default, while a negative dim or volume becomes 0. The calculated flow speed is relative, giving
// 1.0 for the default 0.25. Each name becomes part of a test name, so it must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clamp,
    testing::Values(ClampCase{"FlowSpeedNegativeIsDefault", FlowSpeed(-0.1f), ReadFlow, 0.25},
                    ClampCase{"FlowSpeedAboveMaximum", FlowSpeed(2.0f), ReadFlow, 1.25},
                    ClampCase{"FlowSpeedInRange", FlowSpeed(0.6f), ReadFlow, 0.6},
                    ClampCase{"CalculatedFlowSpeedOfDefault", [](ConfigurationModel&) {}, ReadCalculatedFlow, 1.0},
                    ClampCase{"NoteSizeNegativeIsDesktopDefault", NoteSize(-1), ReadSize, 0.1},
                    ClampCase{"NoteScaleOfDesktopDefault", NoteSize(-1), ReadScale, 1.1},
                    ClampCase{"NoteSizeAboveOne", NoteSize(1.5f), ReadSize, 1.0},
                    ClampCase{"DimBelowZero", Dim(-0.5f), ReadDim, 0.0},
                    ClampCase{"DimAboveOne", Dim(1.5f), ReadDim, 1.0},
                    ClampCase{"MusicVolumeAbove", Volumes(2.0f), ReadBgm, 1.5},
                    ClampCase{"HitVolumeAbove", Volumes(2.0f), ReadHit, 1.5},
                    ClampCase{"InterfaceVolumeBelow", Volumes(-1.0f), ReadUi, 0.0},
                    ClampCase{"LowResolutionScaleBelow", Scale(0.1f), ReadLowRes, 0.25},
                    ClampCase{"LowResolutionScaleAbove", Scale(3.0f), ReadLowRes, 1.0},
                    ClampCase{"AutomaticFrameRate", Frames(0), ReadFps120, 120},
                    ClampCase{"UnlimitedFrameRate", Frames(-1), ReadFps120, 10000},
                    ClampCase{"FixedFrameRate", Frames(144), ReadFps120, 144}),
    [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST(Clamp, DeviceOffsetAndRetryPolicy) {
    AudioSettingDeviceSettingModel device;
    device.Offset = 1000;
    // The offset is held within 800 on either side of zero.
    EXPECT_EQ(CME::GetOffset(device), 800);
    device.Offset = -1000;
    EXPECT_EQ(CME::GetOffset(device), -800);
    GameplaySettingModel gameplay;
    EXPECT_FALSE(CME::TimeSavingRetryPolicyDoubleClick(gameplay));
    // The policy is compared without regard to case, so a hand-typed spelling still counts; an
    // untouched model does not have it on.
    gameplay.TimeSavingRetryPolicy = "DOUBLECLICK";
    EXPECT_TRUE(CME::TimeSavingRetryPolicyDoubleClick(gameplay));
}

TEST(Util, DefaultNoteSizeByDeviceClass) {
    EXPECT_FLOAT_EQ(Util::GetDefaultNoteSize(0), 0.1f);
    EXPECT_FLOAT_EQ(Util::GetDefaultNoteSize(1), 0.45f);
    EXPECT_FLOAT_EQ(Util::GetDefaultNoteSize(2), 0.25f);
    // A class number such as 7 still yields a size instead of an error.
    EXPECT_FLOAT_EQ(Util::GetDefaultNoteSize(7), 0.5f);
    // A pad's default note size (0.25) gives the scale 1.25.
    EXPECT_FLOAT_EQ(Util::GetDefaultNoteSize(2) + 1.0f, 1.25f);
}

// The screen field lists the modes offered by the monitor, and an empty list stands for a screen
// that reports none.
struct ResolutionCase {
    const char* name;
    std::string text;
    std::vector<Engine::Resolution> screen;
    int width, height;
};

void PrintTo(const ResolutionCase& c, std::ostream* out) { *out << c.name; }

class ResolutionText : public testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionText, GivesTheWindowSize) {
    VideoSettingModel video;
    video.Resolution = GetParam().text;
    const auto resolution = CME::GetResolution(video, GetParam().screen);
    EXPECT_EQ(resolution.width, GetParam().width);
    EXPECT_EQ(resolution.height, GetParam().height);
}

// The largest mode sits in the middle, so taking the first or the last entry as the fallback would
// fail the cases below.
const std::vector<Engine::Resolution> Screen4k{{1920, 1080, 60}, {3840, 2160, 60}, {2560, 1440, 60}};

// Text that gives no usable size falls back to the largest mode, or to 1920x1080 without modes.
// Each side is checked by itself: 1920x9000 is narrow enough but too tall. With no modes to
// compare against, a side may reach 8192, so 8192x8192 passes and 16000x9000 does not. Blanks and
// a plus sign are accepted, a star or a third part is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolutionText,
    testing::Values(ResolutionCase{"WindowSize", "1280x720", Screen4k, 1280, 720},
                    ResolutionCase{"BlanksAndSign", " 1280 x +720", Screen4k, 1280, 720},
                    ResolutionCase{"Star", "1280*720", Screen4k, 3840, 2160},
                    ResolutionCase{"FullscreenWithBlank", "fullscreen ", Screen4k, 3840, 2160},
                    ResolutionCase{"Fullscreen", "fullscreen", Screen4k, 3840, 2160},
                    ResolutionCase{"FullscreenNoModes", "fullscreen", {}, 1920, 1080},
                    ResolutionCase{"ThreeParts", "1x2x3", Screen4k, 3840, 2160},
                    ResolutionCase{"LargestMode", "3840x2160", Screen4k, 3840, 2160},
                    ResolutionCase{"HugeSize", "99999x99999", Screen4k, 3840, 2160},
                    ResolutionCase{"WiderThanEveryMode", "19200x1080", Screen4k, 3840, 2160},
                    ResolutionCase{"TallerThanEveryMode", "1920x9000", Screen4k, 3840, 2160},
                    ResolutionCase{"ZeroSide", "0x720", Screen4k, 3840, 2160},
                    ResolutionCase{"NegativeSide", "1280x-720", Screen4k, 3840, 2160},
                    ResolutionCase{"NoModesUpTo8192", "8192x8192", {}, 8192, 8192},
                    ResolutionCase{"NoModesPast8192", "16000x9000", {}, 1920, 1080}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

TEST(ResolutionProblem, NamesTheSizeOnlyForAnUnusableWindowSize) {
    VideoSettingModel video;
    // 1280*720 is not understood as a size, so it falls back silently; a message is kept for a
    // size that was understood but cannot be used.
    for (const char* usable : {"fullscreen", "1280x720", "1280*720", "3840x2160"}) {
        video.Resolution = usable;
        EXPECT_EQ(CME::ResolutionProblem(video, Screen4k), std::nullopt) << usable;
    }
    video.Resolution = "99999x99999";
    const auto problem = CME::ResolutionProblem(video, Screen4k);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("99999x99999"), std::string::npos) << *problem;
    // Besides the size asked for, the message has to name the screen's largest mode.
    EXPECT_NE(problem->find("3840x2160"), std::string::npos) << *problem;
}

TEST(Util, MonitorListOnA1440Screen) {
    // Two modes go in and nine sizes come out, largest first: the smaller common sizes are added,
    // and 1920x1080, which the screen also reports, appears once.
    const auto list = Util::GetMonitorResolutionList({{2560, 1440, 60}, {1920, 1080, 60}});
    std::vector<std::pair<int, int>> sizes;
    for (const auto& r : list) {
        sizes.emplace_back(r.width, r.height);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{2560, 1440}, {1920, 1080}, {1600, 900}, {1366, 768},
                                                       {1280, 720}, {1024, 576}, {960, 540}, {854, 480}, {640, 360}}));
}

TEST(Util, SettingsPageListAddsTheCurrentSizeInOrder) {
    const std::vector<Engine::Resolution> all{{1920, 1080, 0}, {1280, 720, 0}};
    // The current size has a rate of 144 against 0 in the list and is still found, so width and
    // height alone decide and no second entry is added.
    auto [same, index] = Util::GetSettingsPageResolutionList(all, {1280, 720, 144});
    EXPECT_EQ(same.size(), 2u);
    EXPECT_EQ(index, 1u);
    // 1600x900 lies between the two entries, so it goes in at index 1, and the returned index
    // points to it.
    auto [added, at] = Util::GetSettingsPageResolutionList(all, {1600, 900, 0});
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(at, 1u);
    EXPECT_EQ(added[1].width, 1600);
}

struct LanguageCase {
    std::string configured;
    Translation::LanguageType language;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.configured; }

class ConfiguredLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(ConfiguredLanguage, MapsToTheGamesLanguage) {
    GeneralSettingModel general;
    general.Language = GetParam().configured;
    EXPECT_EQ(ConfigurationExtension::GetLanguage(general), GetParam().language);
}

// The word auto, in either case, gives NotDefined and leaves the choice open. A tag such as pt-BR
// is a definite choice without a match, so it ends as English.
INSTANTIATE_TEST_SUITE_P(Cases, ConfiguredLanguage,
                         testing::Values(LanguageCase{"auto", Translation::LanguageType::NotDefined},
                                         LanguageCase{"AUTO", Translation::LanguageType::NotDefined},
                                         LanguageCase{"zh-Hans-CN", Translation::LanguageType::ChineseSimplified},
                                         LanguageCase{"yue-Hant-MO", Translation::LanguageType::YueTraditionalMO},
                                         LanguageCase{"ja-JP", Translation::LanguageType::Japanese},
                                         LanguageCase{"pt-BR", Translation::LanguageType::English}));

} // namespace
