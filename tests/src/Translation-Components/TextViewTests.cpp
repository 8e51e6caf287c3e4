// Localised views over the game's own translation files: tagged "@key" labels bind (inactive ones
// too), others stay as they are, and a language change shows from the next frame on.
#include "src/Translation/Components/TextView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Translation/LanguageManager.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Translation;

// Starts each test in English, so the expected texts do not depend on the machine's language.
class LocalisedViews : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LanguageManager::Instance().Initialize(LanguageType::English);
    }
    // The base fixture is torn down before the language manager is reset, the reverse of the order
    // in SetUp.
    void TearDown() override {
        EngineFixture::TearDown();
        LanguageManager::Instance().ResetForTesting();
    }
    // A label needs both the tag and a leading "@" in its text to be bound, so the two are chosen
    // separately here.
    static Engine::Label* AddLabel(Engine::GameObject* parent, const std::string& text, bool tagged) {
        Engine::Label* label = Engine::UIFactory::CreateLabel(parent->GetTransform(), text);
        if (tagged)
            label->GetGameObject()->SetTag(TextView::Tag);
        return label;
    }
};

TEST_F(LocalisedViews, TaggedKeysShowTheirTextAndFollowTheLanguage) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("Screen");
    Engine::Label* title = AddLabel(root, "@PEWarning.Title", true);
    Engine::Label* plain = AddLabel(root, "PEWarning.Title", true);
    Engine::Label* untagged = AddLabel(root, "@PEWarning.Title", false);
    Engine::Label* missing = AddLabel(root, "@No.Such.Key", true);
    Engine::Label* hidden = AddLabel(root, "@Title.TapToStart", true);
    // Switched off before the view is added, so the view has to find inactive children too.
    hidden->GetGameObject()->SetActive(false);
    auto* view = root->AddComponent<TextView>();
    Frames(1);
    // The three are title, missing and hidden. The plain label has no "@" and the untagged one has
    // no tag.
    EXPECT_EQ(view->Bindings().size(), 3u);
    EXPECT_EQ(title->Text(), "Photosensitivity warning");
    EXPECT_EQ(plain->Text(), "PEWarning.Title");
    EXPECT_EQ(untagged->Text(), "@PEWarning.Title");
    // An unknown key is still bound and shows its name in braces, without the "@".
    EXPECT_EQ(missing->Text(), "{No.Such.Key}");
    EXPECT_EQ(hidden->Text(), "Tap to start");
    // Changing the language does not rewrite the labels at once; the new text appears in the
    // following frame.
    LanguageManager::Instance().SetLanguage(LanguageType::French);
    EXPECT_EQ(title->Text(), "Photosensitivity warning") << "views render in their own next update";
    Frames(1);
    EXPECT_EQ(hidden->Text(), "Touchez pour commencer");
    // Rendering clears the dirty state, so the view has nothing left to update until something
    // changes again.
    EXPECT_FALSE(view->IsDirty());
}

} // namespace
