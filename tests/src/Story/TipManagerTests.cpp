// The tips chat's files: exact keys, previews from the first text message, refused names, and a
// tips error that fails only the tips.
#include "src/Story/TipManager.h"

#include <gtest/gtest.h>

#include <map>

using namespace Story;

namespace {

// The "hold" tip leaves out Important, and its message leaves out IsImage. Both are optional and
// count as 0, which makes that message a text message.
const std::map<std::string, std::string> files{
    {"Tips/config_en", "Tips:\n  - Title: Offsets\n    File: offset\n    Important: 1\n  - Title: Holds\n    File: hold\n"},
    {"Tips/Resources/offset_en",
     "Msg:\n  - Sender: murmuro\n    IsImage: 1\n    Content: offset.png\n  - Sender: me\n    IsImage: 2\n"
     "    Content: How do I set the offset?\n  - Sender: lwy\n    IsImage: 0\n    Content: Tap along.\n"},
    {"Tips/Resources/hold_en", "Msg:\n  - Sender: system\n    Content: Hold until the end.\n"},
};

// Looks in the overrides first, then in the shared files, so a case states just what differs. The
// map is captured by value because the returned function outlives the parameter. A location found
// in neither makes at() throw.
std::function<std::string(const std::string&)> Reader(std::map<std::string, std::string> overrides = {}) {
    return [overrides](const std::string& location) {
        if (const auto it = overrides.find(location); it != overrides.end())
            return it->second;
        return files.at(location);
    };
}

TEST(Tips, PreviewsComeFromTheFirstTextMessage) {
    TipManager::LoadTips("en", Reader());
    ASSERT_FALSE(TipManager::LoadError()) << *TipManager::LoadError();
    const auto& tips = TipManager::Instance().Tips;
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(tips.size(), 2u);
    // The picture first and the IsImage 2 message (shown as text, not a preview) are passed over.
    EXPECT_EQ(tips[0].Description, "Tap along.");
    EXPECT_EQ(tips[0].Important, 1);
    EXPECT_EQ(tips[1].Description, "Hold until the end.");
    EXPECT_EQ(tips[1].Important, 0);
}

// LoadTips reports through LoadError instead of throwing, and a failure leaves no partial list. In
// "no_text_message" the offset tip is valid, yet the list still ends up empty because the hold tip
// fails.
TEST(Tips, AnErrorFailsOnlyTheTips) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> overrides;
        const char* contains;
    };
    for (const Case& c : {
             Case{"unknown_key", {{"Tips/config_en", "Tips:\n  - Title: x\n    Files: y\n"}}, "unknown key 'Files' in a tip"},
             {"no_text_message", {{"Tips/Resources/hold_en", "Msg:\n  - Sender: a\n    IsImage: 1\n    Content: p.png\n"}},
              "the tip 'hold' has no text message"},
             {"unsafe_file", {{"Tips/config_en", "Tips:\n  - Title: x\n    File: ../secret\n"}}, "refused tip file name"},
             {"not_yaml", {{"Tips/config_en", "Tips: [\n"}}, "tips: "},
         }) {
        // Each pass reloads over the state of the last one, so the fragment checked must come from
        // this case's own error.
        TipManager::LoadTips("en", Reader(c.overrides));
        ASSERT_TRUE(TipManager::LoadError()) << c.name;
        EXPECT_NE(TipManager::LoadError()->find(c.contains), std::string::npos) << c.name << ": " << *TipManager::LoadError();
        EXPECT_TRUE(TipManager::Instance().Tips.empty()) << c.name;
    }
}

TEST(Tips, AvatarsAndLanguages) {
    // These three names are roles in the chat, not people, so they have no picture to load.
    for (const char* own : {"murmuro", "system", "me"})
        EXPECT_FALSE(TipManager::HasAvatar(own)) << own;
    EXPECT_TRUE(TipManager::HasAvatar("lwy"));
    EXPECT_EQ(TipManager::AvatarLocation("lwy"), "Murmuro/avatar_lwy");
    // A sender name becomes part of a resource path, so a parent step, an absolute path, a scheme
    // or an empty name gives no location at all.
    for (const char* bad : {"../x", "/abs", "scheme:x", ""})
        EXPECT_FALSE(TipManager::AvatarLocation(bad)) << bad;
    EXPECT_EQ(TipManager::TipLanguage("zh-cn"), "zh-cn");
    // Both Chinese variants share the zh-cn files, while "fr" keeps its own name. A language
    // without tips, such as "ja", gives no value.
    EXPECT_EQ(TipManager::TipLanguage("zh-tw"), "zh-cn");
    EXPECT_EQ(TipManager::TipLanguage("en"), "en");
    EXPECT_EQ(TipManager::TipLanguage("fr"), "fr");
    EXPECT_FALSE(TipManager::TipLanguage("ja"));
}

} // namespace
