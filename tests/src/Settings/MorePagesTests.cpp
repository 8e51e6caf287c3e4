// The user, info, experiments, configuration-error and log pages, headless: the language list and
// its stored labels, the language tip, the song-title policy, licence sorting and parsing, the
// about text, the five-press unlock, the factory reset and the log recording toggle.
#include "SettingsTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "src/Settings/Pages/InfoPages.h"
#include "src/Settings/Pages/MaintenancePages.h"
#include "src/Settings/Pages/MorePages.h"
#include "src/Settings/Pages/UserPage.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/Util/LogUtils.h"

#include <fstream>

namespace {

using namespace Settings;
using Configurations::VexCfg;
using Translation::LanguageType;

// Drives the settings pages without drawing: Open builds the screen on a chosen page, a test
// changes a control or calls a page method, and the result is read from the live configuration,
// from the file through Written, or from the message box on top. The pages and templates must be
// registered before a screen is built, which SetUp does. The screen instance, the configuration,
// the store and the clipboard are process-wide, so tests that replace them also put them back.
// Licence parsing, the about text and press counting are plain functions or small types and are
// tested without the fixture.
class MorePagesTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        UI::RegisterUITemplates();
        RegisterMorePages();
    }
    void TearDown() override {
        SettingsBoostrapper::Instance = nullptr;
        Storage::VexStore::Dispose();
        SettingsFixture::TearDown();
    }
    // The stand-alone screen on a page.
    SettingsBoostrapper* Open(const std::string& page) {
        // Must be set before Build, which opens the page named here. The frames that follow let
        // the new screen settle before a test looks at its views.
        SettingsBoostrapper::PreSelectPage = page;
        SettingsView::Build(true);
        Frames(2);
        return SettingsBoostrapper::Instance;
    }
    // Joins the title and content of the top message box with a slash, so one comparison covers
    // both. It gives an empty string when no box is open.
    static std::string Topmost() {
        auto* box = UI::MessageBox::Topmost();
        return box == nullptr ? std::string() : box->Title->Text() + " / " + box->Content->Text();
    }
    static void CloseBoxes() {
        // Cancels boxes until none is left, which also covers boxes lying beneath others. The
        // frames after each Cancel give the box time to close before the next look.
        while (auto* box = UI::MessageBox::Topmost()) {
            box->Cancel();
            Frames(2);
        }
    }
};

// Copies the clipboard text in memory.
class MemoryClipboard : public Engine::ClipboardBackend {
public:
    std::string GetText() override { return text; }
    void SetText(std::string_view t) override {
        // Copies the characters, because a string view does not own them and may outlive their
        // source.
        text = t;
        ++sets;
    }
    std::string text;
    // Counts the writes, so that writing the same text twice can be told from writing it once.
    int sets = 0;
};

// Walks the language table in both directions: an index gives a label to store, and that label
// must lead back to the same index. The caption adds "(English)" to the languages marked as
// falling back; English, French and the automatic entry carry no such mark.
TEST_F(MorePagesTest, LanguageOptionsTheirStoredLabelsAndFallbackMarks) {
    const struct {
        int index;
        const char* text;
        LanguageType language;
        const char* label;
        const char* caption;
    } cases[] = {
        {0, "{LanguageSetting.Auto}", LanguageType::NotDefined, "auto", "{LanguageSetting.Auto}"},
        {1, "简体中文", LanguageType::ChineseSimplified, "zh-Hans-CN", "简体中文 (English)"},
        {2, "繁體粵語(澳門)", LanguageType::YueTraditionalMO, "yue-Hant-MO", "繁體粵語(澳門) (English)"},
        {3, "繁體中文(台灣)", LanguageType::ChineseTraditionalTW, "zh-Hant-TW", "繁體中文(台灣) (English)"},
        {4, "English", LanguageType::English, "en", "English"},
        {5, "日本語", LanguageType::Japanese, "ja-JP", "日本語 (English)"},
        {6, "Русский язык", LanguageType::Russian, "ru-RU", "Русский язык (English)"},
        {7, "한국어", LanguageType::Korean, "ko-KR", "한국어 (English)"},
        {8, "Việt Nam", LanguageType::Vietnamese, "vi-VN", "Việt Nam (English)"},
        {9, "español", LanguageType::Spanish, "es-ES", "español (English)"},
        {10, "Français", LanguageType::French, "fr-FR", "Français"},
    };
    // Stops the test if the table has another length, since the loop below indexes it by the
    // numbers of the cases.
    ASSERT_EQ(UserPage::LanguageOptions().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto& option = UserPage::LanguageOptions()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(option.Text, c.text);
        EXPECT_EQ(option.Language, c.language);
        EXPECT_EQ(UserPage::LanguageLabelOf(c.index), c.label);
        EXPECT_EQ(UserPage::LanguageIndexOf(c.label), c.index) << "the stored label reads back";
        EXPECT_EQ(UserPage::LanguageCaption(c.index), c.caption);
    }
    // Configured texts that are not a stored label.
    const struct {
        const char* configured;
        int index;
    } read[] = {{"AUTO", 0}, {"Auto", 0}, {"tlh-Piqd", 4}, {"", 4}, {"fr", 10}, {"zh-TW", 3}};
    // Configured text is read loosely: the case of "auto" does not matter, "fr" finds fr-FR and
    // "zh-TW" finds the entry stored as zh-Hant-TW. A language that is not in the table, such as
    // tlh-Piqd, ends at 4, English.
    for (const auto& r : read) {
        EXPECT_EQ(UserPage::LanguageIndexOf(r.configured), r.index) << r.configured;
    }
    // 11 is one past the last entry, so this is the nearest index that is out of range.
    EXPECT_EQ(UserPage::LanguageLabelOf(11), "en") << "an index outside the table stores English";
}

TEST_F(MorePagesTest, LanguageTipShowsForAnotherLanguageInItsOwnTextsAndSongTitlesFollowAtOnce) {
    // Set before the screen opens, so that the dropdown starts on entry 0.
    VexCfg::Config().GeneralSetting.Language = "auto";
    auto* b = Open("User");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->lastPage->ID, "User");
    const auto& views = b->Views();
    // The account panel, the replay-visibility title and toggle (hidden while signed out), the
    // language, its tip and the song titles; no legacy entry without the online service.
    ASSERT_EQ(views.size(), 6u);
    EXPECT_NE(dynamic_cast<AccountPanelView*>(views[0]), nullptr);
    // Hidden rows still take a place in the view list, so the indexes used below count them too.
    EXPECT_FALSE(views[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(views[2]->GetGameObject()->ActiveSelf());
    auto* language = dynamic_cast<DropdownSettingView*>(views[3]);
    auto* tip = dynamic_cast<TextSettingView*>(views[4]);
    auto* titles = dynamic_cast<DropdownSettingView*>(views[5]);
    ASSERT_TRUE(language && tip && titles);
    EXPECT_EQ(language->Dropdown->Value(), 0);
    EXPECT_EQ(language->Dropdown->Options()[5].text, "日本語 (English)");
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf()) << "automatic: no tip";

    const std::string french =
        Translation::LanguageManager::GetTextProvider(LanguageType::French).Get("LanguageSetting.Tip", false, true);
    const std::string english =
        Translation::LanguageManager::GetTextProvider(LanguageType::English).Get("LanguageSetting.Tip", false, true);
    // If both texts were equal, the steps below could not tell which language the tip was taken
    // from.
    ASSERT_NE(french, english);
    const struct {
        int choice;
        const char* stored;
        bool tipShown;
        std::string tipText;
    } steps[] = {
        {10, "fr-FR", true, french},  // another language: its own tip
        {0, "auto", true, french},    // automatic leaves the tip as it was
        {4, "en", false, english},    // the language in force: hidden
        {10, "fr-FR", true, french},
    };
    // The order of the steps matters: choosing automatic must keep the French tip that the step
    // before it left, and the last step shows the tip again after it was hidden.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.choice);
        language->Dropdown->SetValue(step.choice);
        Frames(1);
        EXPECT_EQ(VexCfg::Config().GeneralSetting.Language, step.stored);
        EXPECT_EQ(tip->GetGameObject()->ActiveSelf(), step.tipShown);
        EXPECT_EQ(tip->Text->Text(), step.tipText);
    }
    // The file must hold the choice of the last step, not just the configuration in memory.
    EXPECT_EQ(Written().GeneralSetting.Language, "fr-FR");
    EXPECT_EQ(Translation::LanguageManager::Instance().Language(), LanguageType::English)
        << "the interface language changes only at the next start";

    // Leaving and coming back shows the tip again at once.
    b->RenderPage(*b->FindPage("Play"));
    b->RenderPage(*b->FindPage("User"));
    Frames(1);
    // The view is fetched again because RenderPage builds new views; the pointers taken before the
    // page was left no longer belong to the screen.
    EXPECT_TRUE(b->Views()[4]->GetGameObject()->ActiveSelf());

    titles = dynamic_cast<DropdownSettingView*>(b->Views()[5]);
    ASSERT_NE(titles, nullptr);
    titles->Dropdown->SetValue(2);
    // The policy must be in force as soon as the entry is chosen, unlike the interface language,
    // which waits for a restart.
    EXPECT_EQ(SongList::SongTitleUtil::Policy(), Configurations::TitlePolicy::AlwaysLatin);
    EXPECT_EQ(Written().GameplaySetting.SongTitlePolicy, Configurations::TitlePolicy::AlwaysLatin);
    titles->Dropdown->SetValue(0);
    EXPECT_EQ(SongList::SongTitleUtil::Policy(), Configurations::TitlePolicy::CultureFriendly);
}

// The key is the number before the first full stop, and names without a usable number get the
// three highest values so that they sort last: 2147483645 when the part before the stop is no
// number or does not fit into 32 bits, as with 99999999999, then 2147483646 without a stop, then
// 2147483647 for a blank name.
TEST(LicenceTest, SortKeysAndParsing) {
    const struct {
        const char* name;
        std::int32_t key;
    } keys[] = {{"3.sdl", 3}, {"12.fmt", 12}, {"0.", 0}, {"-4.x", -4}, {"x.y", 2147483645}, {".y", 2147483645},
                {"99999999999.y", 2147483645}, {"nodot", 2147483646}, {"", 2147483647}, {"   ", 2147483647}};
    for (const auto& k : keys) {
        EXPECT_EQ(ThirdPartyLicences::SortKey(k.name), k.key) << '"' << k.name << '"';
    }
    Engine::Log::SetStderrEnabled(false);
    std::vector<std::string> errors;
    // The callback writes to the local list by reference, so it has to be unsubscribed before the
    // list goes out of scope. Error output is silenced meanwhile, because one entry fails on
    // purpose.
    const auto subscription = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string& message, const std::string&, Engine::LogType) { errors.push_back(message); });
    // An entry is an icon line, a title line and then the content. The mixed line ends in 3.a must
    // come out as plain newlines, and 4.short has no content, so it is dropped with an error.
    const auto licences = ThirdPartyLicences::Parse({
        {"", "i\nblank name\nc"},
        {"12.b", "i\ntwelve\nc"},
        {"nodot", "i\nno full stop\nc"},
        {"3.a", "icon\r\nthree\r\nline 3\r\nline 4\nline 5"},
        {"x.c", "i\nnot numeric\nc"},
        {"4.short", "icon\nonly two lines"},
        {"12.a", "i\ntwelve again\nc"},
    });
    Engine::Log::MessageReceived().Unsubscribe(subscription);
    Engine::Log::SetStderrEnabled(true);
    std::vector<std::string> titles;
    for (const auto& licence : licences) {
        titles.push_back(licence.Title);
    }
    // Order by key: 3, then both 12s, then the three kinds of unusable name. The 12s keep their
    // input order, "twelve" from 12.b before "twelve again" from 12.a, so equal keys are not
    // sorted by the rest of the name.
    EXPECT_EQ(titles, (std::vector<std::string>{"three", "twelve", "twelve again", "not numeric", "no full stop",
                                                "blank name"}));
    EXPECT_EQ(licences[0].Icon, "icon");
    EXPECT_EQ(licences[0].Content, "line 3\nline 4\nline 5");
    // An odd name is not an error in itself; just the entry with too few lines is reported.
    EXPECT_EQ(errors, std::vector<std::string>{"third-party license parse failed: 4.short"});
}

// Checks the list built into the program against the packages on the machine that runs the test,
// so it needs dpkg-query there.
TEST(LicenceTest, TheLinkedListNamesEachPackageWithItsInstalledVersion) {
    const auto& linked = ThirdPartyLicences::Linked();
    ASSERT_FALSE(linked.empty());
    const auto licences = ThirdPartyLicences::Parse(linked);
    // Besides counting, this makes the loop valid: since no entry was dropped, entry i of one list
    // can be paired with entry i of the other.
    ASSERT_EQ(licences.size(), linked.size()) << "every generated entry is well formed";
    bool sdl = false;
    for (std::size_t i = 0; i < linked.size(); ++i) {
        // Entries are numbered from 1 without gaps and already in order, so sorting leaves them
        // where they are.
        EXPECT_EQ(ThirdPartyLicences::SortKey(linked[i].Name), static_cast<std::int32_t>(i + 1)) << linked[i].Name;
        EXPECT_NE(licences[i].Content.find_first_not_of(" \n"), std::string::npos) << licences[i].Title;
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the title begins with that name.
        sdl = sdl || licences[i].Title.rfind("libsdl2", 0) == 0;
    }
    EXPECT_TRUE(sdl) << "the window library is listed";
    // The title's version is the installed one.
    const std::string package = licences.front().Title.substr(0, licences.front().Title.find(' '));
    FILE* pipe = popen(("dpkg-query -W -f='${Version}' " + package + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    // Reads at most 255 bytes and leaves room for the closing zero; the count of bytes read sets
    // the length of the version text below.
    const std::size_t read = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    EXPECT_EQ(licences.front().Title, package + " " + std::string(buffer, read));
}

TEST(AboutTextTest, PlaceholdersAreFilled) {
    const std::string none = AboutUsTitle::Render({}, "1.2.3+abc", 2026);
    // Cuts out the second line: it starts after the first newline and its length is the second
    // newline minus the first minus one. With newlines at 10 and 35 that is 24 characters from
    // position 11.
    EXPECT_EQ(none.substr(none.find('\n') + 1, none.find('\n', none.find('\n') + 1) - none.find('\n') - 1),
              "Configuration: <empty>");
    const std::string some = AboutUsTitle::Render({"RELEASE", "LINUX"}, "1.2.3+abc", 2026);
    EXPECT_NE(some.find("Configuration: RELEASE, LINUX\n"), std::string::npos);
    EXPECT_NE(some.find("Version: 1.2.3+abc\n"), std::string::npos);
    EXPECT_NE(some.find("2026"), std::string::npos);
    // A dollar sign left in the text would mean that a placeholder was not replaced.
    EXPECT_EQ(some.find('$'), std::string::npos);
}

// A press continues the series when it comes less than 0.5 s after the one before it; otherwise
// the count starts again at 1. The second case uses times that floats hold exactly, so its gap is
// exactly 0.5 and not a rounded value near it.
TEST(QuickPressTest, SeriesCounting) {
    const struct {
        const char* name;
        std::vector<float> times;
        std::vector<int> counts;
    } cases[] = {
        {"gaps of 0.4 s", {1.0f, 1.4f, 1.8f, 2.2f, 2.6f, 3.0f}, {1, 2, 3, 4, 5, 6}},
        {"a gap of exactly 0.5 s starts anew", {1.0f, 1.5f, 2.0f}, {1, 1, 1}},
        {"four quick, a pause, one more", {1.0f, 1.2f, 1.4f, 1.6f, 2.6f}, {1, 2, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        // A new series for each case, so that the last press of one case does not count towards
        // the next.
        QuickPressSeries series;
        std::vector<int> counts;
        for (float t : c.times) {
            counts.push_back(series.Press(t));
        }
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

// Presses the copy button six times with made-up times. The fifth press of a quick series turns
// the experiments on, and the sixth must neither turn them off nor copy again.
TEST_F(MorePagesTest, FivePressesCopyOnceAndUnlockTheExperimentsTab) {
    auto clipboard = std::make_shared<MemoryClipboard>();
    Engine::Platform::SetClipboardBackend(clipboard);
    auto* b = Open("Info");
    ASSERT_EQ(b->lastPage->ID, "Info");
    // Reads the tabs anew at each call, because the unlock changes the list while the screen is
    // open.
    const auto tabs = [b] {
        std::vector<std::string> ids;
        for (auto* page : b->Tabs) {
            ids.push_back(page->ID);
        }
        return ids;
    };
    const auto before = tabs();
    EXPECT_EQ(std::count(before.begin(), before.end(), "Experiment"), 0);
    auto* info = dynamic_cast<InfoPage*>(b->lastPage->Controller.get());
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->systemInfo.find("\n Device: "), std::string::npos);
    auto* copy = info->copyBtn.TryGetView<ButtonSettingView>();
    ASSERT_NE(copy, nullptr);
    const float t0 = 100;
    const struct {
        float at;
        const char* caption;
        bool unlocked;
    } presses[] = {
        {t0, "✅ Copy", false},
        {t0 + 0.4f, "✅ Copy", false},
        {t0 + 0.8f, "✅ Copy", false},
        {t0 + 1.2f, "✅ Copy", false},
        {t0 + 1.6f, "Experimental settings are on.", true},
        {t0 + 2.0f, "Experimental settings are on.", true},
    };
    // The time is passed in, so the test does not depend on a clock. The presses are 0.4 s apart,
    // under the 0.5 s limit, which makes the press at 101.6 the fifth of one series.
    for (const auto& press : presses) {
        info->PressCopy(press.at);
        EXPECT_EQ(copy->Text->Text(), press.caption) << press.at;
        EXPECT_EQ(Storage::StorageItems::EnableExperimentSettings(), press.unlocked) << press.at;
    }
    EXPECT_EQ(clipboard->sets, 1) << "only the first press of the series copies";
    EXPECT_EQ(clipboard->text, info->systemInfo);
    // The new tab appears at the end of the open screen at once, without building it again.
    EXPECT_EQ(tabs().back(), "Experiment");
    // Three seconds later the caption is back.
    Frames(static_cast<int>(3.2f / Frame));
    // The caption is restored by frames passing, not by the times given to PressCopy; about 3.2
    // seconds' worth of them have just run.
    EXPECT_EQ(copy->Text->Text(), "Copy");
    Engine::Platform::SetClipboardBackend(nullptr);
}

TEST_F(MorePagesTest, TheHttpBackEndShowsItsRebootTipWhileChanged) {
    // The tab is listed only while this setting is on, so it must be set before the screen opens.
    Storage::StorageItems::SetEnableExperimentSettings(true);
    auto* b = Open("Experiment");
    ASSERT_EQ(b->lastPage->ID, "Experiment");
    ASSERT_EQ(b->Views().size(), 2u);
    auto* backend = dynamic_cast<DropdownSettingView*>(b->Views()[0]);
    ASSERT_NE(backend, nullptr);
    std::vector<std::string> options;
    for (const auto& option : backend->Dropdown->Options()) {
        options.push_back(option.text);
    }
    EXPECT_EQ(options.size(), 3u);
    // The tip is the second view and stays in the list while hidden, so one pointer serves the
    // whole test.
    Engine::GameObject* tip = b->Views()[1]->GetGameObject();
    EXPECT_FALSE(tip->ActiveSelf());
    backend->Dropdown->SetValue(2);
    EXPECT_TRUE(tip->ActiveSelf());
    // The choice is written to the file even though the tip says that it needs a restart.
    EXPECT_EQ(Written().NetworkSetting.HttpClientBackendType, Configurations::HttpClientBackendType::PlatformWebRequest);
    backend->Dropdown->SetValue(0);
    // Going back to the first entry leaves nothing changed, so the tip must go away again.
    EXPECT_FALSE(tip->ActiveSelf());
}

TEST_F(MorePagesTest, FactoryResetWritesTheFileAndLaterChangesAreSavedAgain) {
    {
        // The table header is never closed, so the file cannot be parsed. The stream is a
        // temporary and is closed before ResetForTesting reads the file.
        std::ofstream(path_) << "[GeneralSetting\nLanguage = ";
    }
    VexCfg::ResetForTesting(path_);
    ASSERT_FALSE(VexCfg::Succeed());
    const auto ids = SettingsBoostrapper::PageIDs(PageConditions::Current());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), "ConfigurationError");
    // Clears the override so that Open works out its pages from the real state, where the failed
    // load puts the error page in the list.
    SettingsBoostrapper::ConditionsOverride.reset();
    auto* b = Open("ConfigurationError");
    ASSERT_EQ(b->lastPage->ID, "ConfigurationError");
    auto* description = dynamic_cast<TextSettingView*>(b->Views()[0]);
    ASSERT_NE(description, nullptr);
    EXPECT_NE(description->Text->Text().find(VexCfg::ConfigDaemon().ErrorMessage()), std::string::npos);
    // Changed in memory just before the button is pressed; reading 0.5 back from the file shows
    // that the reset writes out the live configuration.
    VexCfg::Config().AudioSetting.BGMVolume = 0.5f;
    dynamic_cast<ButtonSettingView*>(b->Views()[1])->Click();
    Frames(2);
    EXPECT_EQ(Topmost(), Translation::Lang::Get("general.succeed") + " / The settings are back to their defaults.");
    EXPECT_TRUE(VexCfg::Succeed());
    EXPECT_FLOAT_EQ(Written().AudioSetting.BGMVolume, 0.5f);
    // A change after the reset reaches the file through the ordinary delayed save.
    VexCfg::Config().AudioSetting.BGMVolume = 0.25f;
    VexCfg::ScheduleSave();
    // The broken file has to stop blocking saves once it is replaced: 0.25 must take the place of
    // the 0.5 that the reset wrote.
    EXPECT_FLOAT_EQ(Written().AudioSetting.BGMVolume, 0.25f);
    CloseBoxes();
}

// Makes both the load and the write fail, then checks that the message tells of the second failure
// and not the first.
TEST_F(MorePagesTest, AFailedFactoryResetShowsTheWriteError) {
    // config.toml is a folder: it cannot be read, and nothing can be written in its place.
    std::filesystem::create_directories(path_);
    VexCfg::ResetForTesting(path_);
    ASSERT_FALSE(VexCfg::Succeed());
    // Taken before the reset is tried, so that the message shown can be compared with the error
    // from loading.
    const std::string loadError = VexCfg::ConfigDaemon().ErrorMessage();
    ConfigurationErrorPage::ResumeFactorySetting();
    Frames(2);
    const std::string shown = Topmost();
    // Compares just the start of the text, because the rest comes from the system and may differ
    // between machines.
    EXPECT_EQ(shown.rfind("Failed / The settings could not be reset: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("config.toml"), std::string::npos) << shown;
    ASSERT_FALSE(loadError.empty());
    EXPECT_EQ(shown.find(loadError), std::string::npos) << "not the load error: " << loadError;
    // A failed reset must not mark the configuration as good.
    EXPECT_FALSE(VexCfg::Succeed());
    CloseBoxes();
}

// The recording belongs to LogUtils and not to the page, so destroying and rebuilding the page's
// views must neither stop it nor show the toggle as off.
TEST_F(MorePagesTest, ARecordingStartedOnTheLogPageKeepsRunningWhenThePageIsShownAgain) {
    ::Util::LogUtils::SetLogsFolder(folder_ / "logs");
    ::Util::LogUtils::StopLogRecording();
    SettingsBoostrapper::ConditionsOverride = PageConditions{.EnableLog = true};
    auto* b = Open("Log");
    ASSERT_EQ(b->lastPage->ID, "Log");
    auto* toggle = dynamic_cast<ToggleSettingView*>(b->Views()[0]);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->Toggle->IsOn());
    toggle->Toggle->SetIsOn(true);
    EXPECT_TRUE(::Util::LogUtils::Enabled());
    b->RenderPage(*b->FindPage("Play"));
    b->RenderPage(*b->FindPage("Log"));
    Frames(1);
    EXPECT_TRUE(::Util::LogUtils::Enabled()) << "coming back keeps the recording";
    // The toggle is looked up again, since the one taken earlier went away with the first showing
    // of the page.
    EXPECT_TRUE(dynamic_cast<ToggleSettingView*>(b->Views()[0])->Toggle->IsOn());
    // Switching off must work from the rebuilt toggle too, and it leaves no recording running for
    // the next test.
    dynamic_cast<ToggleSettingView*>(b->Views()[0])->Toggle->SetIsOn(false);
    EXPECT_FALSE(::Util::LogUtils::Enabled());
}

} // namespace
