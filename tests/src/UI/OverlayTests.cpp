// The loading view, the debug error popup, the description box and font replacement.
#include "src/UI/DescriptionBox.h"
#include "src/UI/ErrorPopup.h"
#include "src/UI/FontControl/FontReplacer.h"
#include "src/UI/LoadingView.h"
#include "src/UI/TextHooks.h"
#include "src/UI/Templates/UITemplates.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/render/text/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace {

class Overlays : public QuentaTest::EngineFixture {};

// Hide without a view only logs. The important part is a Show that follows a Hide after two
// frames: the pending hide must be dropped, not merely delayed.
TEST_F(Overlays, ShowHideShowKeepsTheLoadingViewUpAndOpaque) {
    TestSupport::LogCapture log;
    UI::LoadingView::Hide();
    Frames(1);
    EXPECT_NE(log.Messages().find("LoadingView is not active, no need to hide"), std::string::npos);
    UI::LoadingView::Show();
    Frames(1);
    UI::LoadingView* view = UI::LoadingView::Instance();
    ASSERT_NE(view, nullptr);
    Frames(5);
    EXPECT_EQ(view->CanvasGroup->Alpha(), 1.0f);
    UI::LoadingView::Hide();
    Frames(2);
    UI::LoadingView::Show();
    // Eight frames are enough for a hide to finish, as the end of this test shows. A view that is
    // still active and opaque now proves that the earlier Hide has no late effect.
    Frames(8);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->CanvasGroup->Alpha(), 1.0f);
    UI::LoadingView::Hide();
    Frames(8);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

// The view belongs to the scene that was active when it was made, so Instance must become null
// with that scene instead of pointing at a destroyed object.
TEST_F(Overlays, ALoadingViewGoesWithItsSceneAndTheNextShowMakesANewOne) {
    Engine::SceneManager::RegisterScene("Next", [](Engine::Scene) {});
    // The thread is joined at once, so the request has been made before the frames below run and
    // the test does not depend on timing.
    std::thread([] { UI::LoadingView::Show(); }).join(); // from a worker thread
    Frames(2);
    ASSERT_NE(UI::LoadingView::Instance(), nullptr);
    Engine::SceneManager::LoadScene("Next");
    // Checked with no frame in between: Instance has to be null as soon as LoadScene returns.
    EXPECT_EQ(UI::LoadingView::Instance(), nullptr);
    UI::LoadingView::Show();
    Frames(2);
    EXPECT_NE(UI::LoadingView::Instance(), nullptr);
}

// Gives each test a new popup with empty lists. Tests feed it through OnMessage or the engine log,
// then read the waiting queue, the full log and the label.
class ErrorPopups : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        popup = UI::ErrorPopup::Create();
    }
    UI::ErrorPopup* popup = nullptr;
};

// When the queue is full the oldest entry is dropped. Of 1200 messages, 0 to 200 go (1200 - 999 =
// 201), which leaves "error 201" at the head. The number in the label includes the entry being
// shown.
TEST_F(ErrorPopups, ErrorsWaitUpTo999AndTheLabelCountsThem) {
    for (int i = 0; i < 1200; ++i)
        popup->OnMessage("error " + std::to_string(i), "trace " + std::to_string(i), Engine::LogType::Error);
    EXPECT_EQ(popup->Waiting().size(), 999u);
    EXPECT_EQ(popup->Waiting().front().first, "error 201");
    EXPECT_TRUE(popup->Panel->ActiveSelf());
    EXPECT_EQ(popup->LogMsg->Text(), "[+999] error 201");
    // Copies the head as message, line break and trace, then removes it. The next entry moves up
    // and the count falls to 998.
    popup->CopyAndClose();
    EXPECT_EQ(Engine::Platform::GetClipboardText(), "error 201\ntrace 201");
    EXPECT_EQ(popup->LogMsg->Text(), "[+998] error 202");
}

// Suppression goes by the trace, not the message. The head "a" and the three "b" entries share the
// trace "same", so all four leave and "c" remains. Later messages with that trace skip the queue
// but are still recorded for the dump.
TEST_F(ErrorPopups, SuppressingDropsTheMatchingHeadAndFutureCopiesButTheDumpKeepsThem) {
    popup->OnMessage("a", "same", Engine::LogType::Exception);
    for (int i = 0; i < 3; ++i)
        popup->OnMessage("b", "same", Engine::LogType::Error);
    popup->OnMessage("c", "other", Engine::LogType::Error);
    popup->Suppress();
    ASSERT_EQ(popup->Waiting().size(), 1u);
    EXPECT_EQ(popup->Waiting().front().first, "c");
    popup->OnMessage("d", "same", Engine::LogType::Error);
    EXPECT_EQ(popup->Waiting().size(), 1u) << "never queued";
    EXPECT_NE(popup->DumpText().find("] [Error] d\nsame\n\n"), std::string::npos);
    // "c" was the last entry waiting, so closing it hides the panel.
    popup->CopyAndClose();
    EXPECT_FALSE(popup->Panel->ActiveSelf());
}

TEST_F(ErrorPopups, ADumpWritesEveryMessageToTheLogsFolder) {
    TestSupport::TempFolder data("orvane-dump");
    // The folder is static state. It is put back right after the dump, ahead of the checks, so a
    // failed check cannot leave it set for other tests.
    UI::ErrorPopup::SetDataFolder(data.Path());
    popup->OnMessage("first", "", Engine::LogType::Log);
    popup->OnMessage("second", "at x", Engine::LogType::Warning);
    popup->OnMessage("third", "at y", Engine::LogType::Error);
    const std::filesystem::path file = popup->Dump();
    UI::ErrorPopup::SetDataFolder({});
    EXPECT_EQ(file.parent_path(), data.Path() / "logs") << "the one logs folder, lower case";
    EXPECT_EQ(file.extension(), ".log");
    EXPECT_EQ(file.stem().string().size(), 36u);
    const std::string text = TestSupport::ReadFile(file);
    // Each entry ends its message line, its trace line and an empty line, so three entries give 3
    // x 3 = 9 line breaks. An empty trace keeps its line, which is why "first" is followed by
    // three breaks in a row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << "three entries, each with an empty line after";
    EXPECT_NE(text.find("] [Log] first\n\n\n["), std::string::npos);
    EXPECT_TRUE(text.ends_with("] [Error] third\nat y\n\n"));
    // Fixes the width of the stamp: the bracket is at position 0, nineteen characters follow, then
    // "Z]" at 20 and 21.
    EXPECT_EQ(text.substr(20, 2), "Z]");
    EXPECT_EQ(popup->LogMsg->Text(), "Saved to '" + file.string() + "'");
    // The saved message takes the place of the buttons until CloseTip brings them back.
    EXPECT_FALSE(popup->OperationGroup->ActiveSelf());
    EXPECT_TRUE(popup->TipGroup->ActiveSelf());
    popup->CloseTip();
    EXPECT_TRUE(popup->OperationGroup->ActiveSelf());
}

// Values are masked but their names and the surrounding text stay, so a report remains readable.
// Covers query parameters, an authorization header and a JSON member.
TEST_F(ErrorPopups, SecretsNeverReachTheLabelTheClipboardOrTheDump) {
    popup->OnMessage("callback https://orvane.example/settings/login/callback?code=abc123&state=xyz&lang=en failed",
                     "at Login", Engine::LogType::Error);
    popup->OnMessage("request failed: Authorization: Bearer eyJhbGci.x.y", "", Engine::LogType::Error);
    popup->OnMessage(R"(reply {"access_token":"t0k3n","expires_in":3600})", "", Engine::LogType::Warning);
    // The count is 2 for three messages, because a warning is recorded for the dump but does not
    // wait in the queue.
    EXPECT_EQ(popup->LogMsg->Text(),
              "[+2] callback https://orvane.example/settings/login/callback?code=[REDACTED]&state=[REDACTED]&lang=en failed");
    const std::string dump = popup->DumpText();
    for (const char* secret : {"abc123", "xyz", "eyJhbGci", "t0k3n"})
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
    EXPECT_NE(dump.find(R"("expires_in":3600)"), std::string::npos) << "the rest stays";
    // Only the head entry is copied, so the clipboard is checked for the value that entry
    // contained.
    popup->CopyAndClose();
    EXPECT_EQ(Engine::Platform::GetClipboardText().find("abc123"), std::string::npos);
}

// Nothing but Create has run, so creating the popup is enough to attach it to the engine log. An
// info line is recorded without being queued, which gives two logs but one waiting entry.
TEST_F(ErrorPopups, ItHearsTheEngineLog) {
    Engine::Log::Error("something broke");
    ASSERT_EQ(popup->Waiting().size(), 1u);
    EXPECT_EQ(popup->Waiting().front().first, "something broke");
    Engine::Log::Info("fine");
    EXPECT_EQ(popup->Logs().size(), 2u);
}

TEST_F(Overlays, ADescriptionOfANonItemShowsItsIconAndSlidesIn) {
    // The UI manager keeps static state and this fixture does not reset it, so the test does so at
    // both ends.
    Quenta::UIManager::Reset();
    UI::RegisterUITemplates();
    Quenta::UIManager::Setup({Quenta::UI::FromResources(UI::DescriptionBox::TemplatePath)});
    auto data = std::make_shared<UI::DescriptionBox::Data>();
    // Marks the data as not being an item: the icon and its backing are shown, while the obtain
    // section and the item preview stay off.
    data->IsCharacter = true;
    data->Title = "Skill";
    data->Content = "Heals 5%.";
    UI::DescriptionBox::Open(data);
    auto* box = Engine::FindObjectOfType<UI::DescriptionBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Title->Text(), "Skill");
    EXPECT_TRUE(box->AvatarBack->ActiveSelf());
    EXPECT_TRUE(box->Icon->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(box->ObtainSection->ActiveSelf());
    EXPECT_FALSE(box->ItemPreview->ActiveSelf());
    Frames(5);
    EXPECT_EQ(box->Box->AnchoredPosition(), (Engine::Vector2{0, 0}));
    Quenta::UIManager::Reset();
}

// Covers the lookup by language and the two exemptions. The pass over children honours both the
// name suffix and the tag, while the scene-wide pass honours the tag only.
TEST_F(Overlays, FontsFollowTheLanguageAndTheExemptions) {
    TestSupport::LogCapture log;
    Engine::GameObject* root = Engine::UIFactory::CreateCanvas("Canvas")->GetGameObject();
    Engine::Label* plain = Engine::UIFactory::CreateLabel(root->GetTransform(), "a");
    // No inspector exists yet, so there are no fonts to choose from and the call only logs a
    // message.
    UI::FontReplacer::ReplaceFontsInChild(root->GetTransform());
    EXPECT_NE(log.Messages().find("字体替换组件未生成"), std::string::npos);

    auto english = std::make_shared<Engine::Font>("English");
    auto japanese = std::make_shared<Engine::Font>("Japanese");
    auto second = std::make_shared<Engine::Font>("Second Japanese");
    auto* inspector = Engine::GameObject::Create("Fonts")->AddComponent<UI::FontReplaceInspector>();
    // Language 20 is listed twice on purpose: the first entry must win, so "Second Japanese" is
    // never used.
    inspector->Configs = {{0, english}, {20, japanese}, {20, second}};
    Engine::Label* suffixed = Engine::UIFactory::CreateLabel(root->GetTransform(), "b");
    suffixed->GetGameObject()->SetName("Score_DONT_REPLACE_FONT");
    // Sits under the suffixed label to show that an exemption covers the object itself and not its
    // children.
    Engine::Label* below = Engine::UIFactory::CreateLabel(suffixed->GetTransform(), "c");
    Engine::Label* tagged = Engine::UIFactory::CreateLabel(root->GetTransform(), "d");
    tagged->GetGameObject()->SetTag("DontReplaceFont");
    Engine::Label* hidden = Engine::UIFactory::CreateLabel(root->GetTransform(), "e");
    hidden->GetGameObject()->SetActive(false);
    // The tagged label must keep exactly this font through both passes.
    const auto before = tagged->GetFont();

    UI::TextHooks::SetLanguageProvider([] { return 20; });
    UI::FontReplacer::ReplaceFontsInChild(root->GetTransform());
    EXPECT_EQ(plain->GetFont(), japanese) << "the first entry of the language";
    EXPECT_EQ(hidden->GetFont(), japanese) << "inactive labels too";
    EXPECT_EQ(below->GetFont(), japanese) << "below an exempt object";
    EXPECT_NE(suffixed->GetFont(), japanese);
    EXPECT_EQ(tagged->GetFont(), before);
    inspector->ReplaceFonts();
    EXPECT_EQ(suffixed->GetFont(), japanese) << "the scene-wide pass honours the tag alone";
    EXPECT_EQ(tagged->GetFont(), before);
    // The language hook is static too, so clearing it stops later tests from seeing language 20.
    UI::TextHooks::SetLanguageProvider({});
}

} // namespace
