// The agreement dialog against the real save file: the platform's list, the text split into labels,
// the accept button that lights only at the end of the text, acceptance stored (and raised versions
// updated in place), refusal, and the dialog shown by the manager from a text resource.
#include "src/Agreements/AgreementController.h"
#include "src/Agreements/AgreementManager.h"

#include "src/Common/Util/DatetimeUtil.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using Agreements::AgreementController;
using Agreements::AgreementData;
using Agreements::AgreementManager;
using PlayerFile::PlayerFile;
using Translation::LanguageType;

// Only the version varies between calls; the ID, the date and the text names stay the same. A call
// with a higher number therefore stands for a new release of the same agreement.
AgreementData Eula(std::int32_t version = 2025082304) {
    return {"eula",
            version,
            "",
            Common::Util::DateTimeOffset::Make(2025, 8, 23, 0, 0, 0, 0, std::chrono::hours(8)),
            {{LanguageType::ChineseSimplified, "eula_zh-cn"}, {LanguageType::English, "eula_en-us"}}};
}

// Title, then body lines 1..bodyLines, with blank lines (plain and Windows ones) between them.
std::string Text(int bodyLines) {
    // The two Windows line ends make one blank line under the title, and every seventh body line
    // is followed by two plain ones. Since the expected labels hold body lines alone, the tests
    // also show that blank lines are dropped. Text(0) is a title with nothing under it.
    std::string text = "End-user licence agreement\r\n\r\n";
    for (int i = 1; i <= bodyLines; ++i)
        text += "line " + std::to_string(i) + (i % 7 == 0 ? "\n\n\n" : "\n");
    return text;
}

// The texts of the labels under the dialog's scrolled content, in sibling order.
std::vector<std::string> BodyLabels(const AgreementController& dialog) {
    std::vector<std::string> texts;
    // Every sibling of the dialog's content must carry a Label, since the component is used
    // without a null check. The dialog's own label is among these children, so it is part of the
    // result.
    for (auto* child : dialog.Content->GetTransform()->Parent()->Children())
        texts.push_back(child->GetGameObject()->GetComponent<Engine::Label>()->Text());
    return texts;
}

// Body lines from..to, one a line (a label shows no line break after its last line).
std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? "\n" : "") + std::string("line ") + std::to_string(i);
    return text;
}

// The tests work on the real store in a temporary folder, with the time zone and the language
// fixed, because both affect the texts the dialog shows. TearDown takes the static state back
// before the engine itself is shut down.
class AgreementDialog : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // An unset variable is kept as nullopt, apart from one set to an empty text, so that
        // TearDown can choose between setting and unsetting it.
        savedTz_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The folders must be redirected before the player file is initialized, or it would be
        // opened from the store's usual place.
        Storage::VexStore::SetFoldersForTesting({folder_.Path() / "private", folder_.Path() / "data"});
        PlayerFile::ResetForTesting();
        PlayerFile::Initialize();
        Translation::LanguageManager::Instance().Initialize(LanguageType::English);
    }
    void TearDown() override {
        // The list is static, and the test of the desktop list expects to find it empty, so
        // entries put in by a test must not outlive it.
        AgreementManager::Agreements().clear();
        Engine::Resources::SetRoot({});
        Translation::LanguageManager::Instance().ResetForTesting();
        PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        EngineFixture::TearDown();
    }
    // A fresh copy of the dialog showing text.
    AgreementController* Open(const AgreementData& data, const std::string& text) {
        AgreementController::RegisterTemplate();
        auto* go = Engine::Templates::Instantiate(AgreementController::TemplatePath);
        auto* dialog = go->GetComponent<AgreementController>();
        // The callback counts in the fixture rather than in the dialog, so the number can still be
        // read after acceptance has closed the dialog.
        dialog->Initialize(data, text, [this] { ++callbacks_; });
        Frames(1);
        return dialog;
    }
    // Drops the player file in memory and loads it again, so the records returned are those that
    // reached the store. They are returned by value because the next call replaces the instance
    // they come from. Acceptance that changed only the object in memory would show up here as
    // missing.
    static std::vector<Model::AgreementRecord> Stored() {
        PlayerFile::ResetForTesting();
        PlayerFile::Initialize();
        return PlayerFile::Instance()->Agreements;
    }

    TestSupport::TempFolder folder_{"agreements"};
    std::optional<std::string> savedTz_;
    int callbacks_ = 0;
};

TEST(AgreementList, DesktopCarriesNoneOtherPlatformsTheThreeInOrder) {
    // The argument selects the desktop list, which is empty. With nothing to agree to, the privacy
    // policy counts as agreed as well.
    EXPECT_TRUE(AgreementManager::PlatformAgreements(true).empty());
    EXPECT_TRUE(AgreementManager::Agreements().empty()) << "this is a desktop build";
    EXPECT_TRUE(AgreementManager::IsPrivacyPolicyAgreed());
    const auto list = AgreementManager::PlatformAgreements(false);
    struct Expected {
        const char* id;
        std::int32_t version;
        const char* condition;
        Common::Util::DateTimeOffset updated;
        const char* chinese;
        const char* english;
    };
    // The dates are given at +08:00, so each entry's offset is part of what is expected.
    const auto beijing = std::chrono::hours(8);
    const Expected expected[] = {
        {"privacy_policy-zh", 2026031701, "region is cn",
         Common::Util::DateTimeOffset::Make(2026, 3, 17, 0, 0, 0, 0, beijing), "privacy_policy_zh-cn",
         "privacy_policy_zh-cn"},
        {"privacy_policy-en", 2025082304, "region is not cn",
         Common::Util::DateTimeOffset::Make(2025, 8, 23, 0, 0, 0, 0, beijing), "privacy_policy_en-us",
         "privacy_policy_en-us"},
        {"eula", 2025082304, "", Common::Util::DateTimeOffset::Make(2025, 8, 23, 0, 0, 0, 0, beijing),
         "eula_zh-cn", "eula_en-us"},
    };
    // The size is checked fatally because the loop below indexes the list up to 2.
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(list[i].ID, expected[i].id);
        EXPECT_EQ(list[i].VersionCode, expected[i].version);
        EXPECT_EQ(list[i].Condition, expected[i].condition);
        EXPECT_EQ(list[i].UpdateTime, expected[i].updated);
        // Each privacy policy names the same text for both languages: its condition picks the
        // policy by region, and the language then changes nothing. Only the licence has a text of
        // its own for each language.
        EXPECT_EQ(list[i].FilesDescription.at(LanguageType::ChineseSimplified), expected[i].chinese);
        EXPECT_EQ(list[i].FilesDescription.at(LanguageType::English), expected[i].english);
    }
}

TEST_F(AgreementDialog, TheTextIsSplitIntoLabelsOfFiftyOneLinesThenOneLineEach) {
    struct Case {
        const char* name;
        int bodyLines;
        std::vector<std::string> labels;
    };
    std::vector<std::string> long61 = {Lines(1, 51)};
    for (int i = 52; i <= 60; ++i)
        long61.push_back(Lines(i, i));
    long61.push_back("");
    const Case cases[] = {
        {"61 lines", 60, long61},
        {"title only", 0, {""}},
        {"short", 3, {Lines(1, 3)}},
        {"exactly the limit", 50, {Lines(1, 50)}},
    };
    // With 50 body lines or fewer everything fits into the dialog's own label, so the list has a
    // single entry and the sibling index is 0. Without body lines that label is still there, but
    // empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = Open(Eula(), Text(c.bodyLines));
        EXPECT_EQ(dialog->Title->Text(), "End-user licence agreement");
        EXPECT_EQ(BodyLabels(*dialog), c.labels);
        EXPECT_EQ(dialog->Content->GetTransform()->GetSiblingIndex(), static_cast<int>(c.labels.size()) - 1)
            << "the dialog's own label comes last";
        // 2025-08-23 00:00 at +08:00 is still the 22nd in UTC.
        EXPECT_EQ(dialog->UpdateTime->Text(), "Updated 8/22/2025");
        // Destroy takes effect with the following frame, so one is run before the next case opens
        // its copy.
        Engine::Object::Destroy(dialog->GetGameObject());
        Frames(1);
    }
}

TEST_F(AgreementDialog, AcceptWaitsForTheEndOfTheTextThenStoresTheVersion) {
    // Two hundred lines make the text longer than the view, so the dialog cannot be at the end
    // from the start.
    auto* dialog = Open(Eula(), Text(200));
    EXPECT_FALSE(dialog->AtEnd()) << "the text opens at its top";
    EXPECT_FLOAT_EQ(dialog->AcBtn->Color().a, 0.5f);
    EXPECT_EQ(dialog->AcBtnText->Text(), "Please read to the end");
    // Calling the method directly goes past the dim button, which shows that Accept checks the
    // position itself and does not rely on the button's look.
    dialog->Accept();
    EXPECT_EQ(callbacks_, 0);
    EXPECT_TRUE(PlayerFile::Instance()->Agreements.empty()) << "accepting before the end does nothing";

    // The bottom is 0, and a value this close to it already counts as the end, so the reader need
    // not hit it exactly. The state follows on the next frame, hence the frame after each change
    // of the slider.
    dialog->Slider->SetValue(0.0005f);
    Frames(1);
    EXPECT_TRUE(dialog->AtEnd());
    EXPECT_FLOAT_EQ(dialog->AcBtn->Color().a, 1.0f);
    EXPECT_EQ(dialog->AcBtnText->Text(), "Accept");
    dialog->Slider->SetValue(0.3f);
    Frames(1);
    EXPECT_EQ(dialog->AcBtnText->Text(), "Please read to the end") << "scrolled back up";
    // The slider was just moved back up, so it has to return to the bottom, or the acceptance
    // below would be ignored.
    dialog->Slider->SetValue(0);
    Frames(1);

    // Taken before the acceptance as a lower bound. Times in this form sort as texts in the order
    // of time, and a missing AcceptTime becomes an empty text, which sorts before any time and
    // fails the check.
    const std::string before = Common::Util::DatetimeUtil::ToISO8601(Common::Util::DateTime::Now());
    // The reference reads as null once the object is destroyed, whereas the plain dialog pointer
    // would dangle after the frames below.
    Engine::Ref<Engine::GameObject> go = dialog->GetGameObject();
    dialog->Accept();
    EXPECT_EQ(callbacks_, 1);
    Frames(4);
    EXPECT_EQ(go.Get(), nullptr) << "the dialog closes after acceptance";
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ID, "eula");
    EXPECT_EQ(stored[0].AgreementVersion, 2025082304);
    // The label shows the same moment converted to local time, 8/22 in UTC, but the record keeps
    // the 23rd as written at +08:00.
    EXPECT_EQ(stored[0].AgreementUpdateTime, "2025-08-23T00:00:00") << "its own clock time, offset dropped";
    EXPECT_GE(stored[0].AcceptTime.value_or(""), before);
    AgreementManager::Agreements() = {Eula()};
    EXPECT_TRUE(AgreementManager::IsAgreementAgreed("eula"));

    // A later release raises the version: the record is updated, not duplicated.
    AgreementManager::Agreements() = {Eula(2026010101)};
    // The record still holds 2025082304, which is below 2026010101, so the earlier acceptance no
    // longer counts although the ID matches.
    EXPECT_FALSE(AgreementManager::IsAgreementAgreed("eula"));
    dialog = Open(Eula(2026010101), Text(2));
    dialog->Slider->SetValue(0);
    Frames(1);
    dialog->Accept();
    stored = Stored();
    // One record after two acceptances shows that the ID finds the existing entry, whose version
    // is then overwritten.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].AgreementVersion, 2026010101);
    EXPECT_TRUE(AgreementManager::IsAgreementAgreed("eula"));
}

TEST_F(AgreementDialog, DecliningQuitsWithoutSaving) {
    auto* dialog = Open(Eula(), Text(3));
    // The text is at its end, where accepting would be possible, so the empty store below is due
    // to the refusal and not to an unread text.
    dialog->Slider->SetValue(0);
    Frames(1);
    dialog->Deny();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(callbacks_, 0);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(AgreementDialog, TheManagerShowsTheDialogWithTheTextOfTheLanguage) {
    // The file is named after the agreement's entry for English, the language set by the fixture,
    // and lies in the Agreements folder of the content root.
    TestSupport::WriteFile(folder_.Path() / "content" / "Agreements" / "eula_en-us.txt",
                           "Licence\nYou may play.\n");
    Engine::Resources::SetRoot(folder_.Path() / "content");
    AgreementManager::Agreements() = {Eula()};
    int done = 0;
    // The result is false while the dialog is open, and the callback is kept until the player
    // accepts, as the count of 1 further down shows.
    EXPECT_FALSE(AgreementManager::IsAllAgreementAccepted([&] { ++done; }));
    Frames(1);
    // The shown object bears the template's path as its name, which is how it can be found without
    // a pointer from the manager.
    Engine::GameObject* shown = Engine::GameObject::Find(AgreementController::TemplatePath);
    ASSERT_NE(shown, nullptr);
    auto* dialog = shown->GetComponent<AgreementController>();
    EXPECT_EQ(dialog->Title->Text(), "Licence");
    EXPECT_EQ(dialog->Content->Text(), "You may play.");
    dialog->Slider->SetValue(0);
    Frames(1);
    dialog->Accept();
    EXPECT_EQ(done, 1);
    // With the stored version matching the list nothing is left to ask, so an empty callback is
    // enough here.
    EXPECT_TRUE(AgreementManager::IsAllAgreementAccepted({}));

    // A text that cannot be read fails, and nothing is recorded.
    AgreementManager::Agreements() = {Eula(2026010101)};
    // Only the English text was written to the content folder. The raised version makes the
    // agreement due again, and in this language the manager looks for eula_zh-cn, which is not
    // there.
    Translation::LanguageManager::Instance().SetLanguage(LanguageType::ChineseSimplified);
    EXPECT_THROW(AgreementManager::IsAllAgreementAccepted({}), std::exception);
    // The record from the first acceptance keeps its old version, so the failed showing neither
    // removed nor raised it.
    EXPECT_EQ(Stored().front().AgreementVersion, 2025082304);
}

} // namespace
