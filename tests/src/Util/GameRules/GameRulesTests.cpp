// Modifier sets, grade icon choice and loading, all-perfect gradients and aspect-ratio sizes.
#include "src/Util/GameRules/GradeIconUtils.h"
#include "src/Util/GameRules/ImageExtension.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/content/Resources.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Util::GameRules;
using L = SummaryLevel;
using S = SummaryStatus;

TEST(ModifierUtils, SetsHoldTheirMembersInOrder) {
    using M = Modifier;
    EXPECT_EQ(ModifierUtils::Basic, (std::vector<M>{M::DiffExactPerfect, M::PerfectionismI,
                                                    M::PerfectionismII, M::PerfectionismIII, M::Mirror}));
    EXPECT_EQ(ModifierUtils::BasicWithGarden.back(), M::SweetDream);
    EXPECT_EQ(ModifierUtils::BasicWithGarden.size(), 6u);
    EXPECT_EQ(ModifierUtils::Destructive, (std::vector<M>{M::AutoPlay, M::Downpour}));
    EXPECT_EQ(ModifierUtils::Challenge, (std::vector<M>{M::Invisible, M::Dance}));
    EXPECT_EQ(ModifierUtils::PossibleRetry,
              (std::vector<M>{M::PerfectionismI, M::PerfectionismII, M::PerfectionismIII}));
    EXPECT_TRUE(ModifierUtils::Empty.empty());
    EXPECT_EQ(ModifierUtils::StrictMode,
              (std::vector<M>{M::DiffExactPerfect, M::PerfectionismI, M::PerfectionismII, M::PerfectionismIII,
                              M::AutoPlay, M::Nightmare, M::Mirror, M::SweetDream}));
    ASSERT_EQ(ModifierUtils::All().size(), 16u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<std::size_t>(ModifierUtils::All()[i]), i);
    ASSERT_EQ(ModifierUtils::AllExpectGarden().size(), 15u);
    EXPECT_EQ(ModifierUtils::AllExpectGarden().back(), M::TouchMode);
    EXPECT_EQ(&ModifierUtils::All(), &ModifierUtils::All());
}

TEST(GradeIcons, KeysFollowTheGradeAndTheBestStatus) {
    const struct {
        L level;
        std::vector<S> statuses;
        const char* key;
    } byList[] = {
        {L::S, {S::FullCombo, S::AllPerfect}, "APS"},
        {L::S, {S::RhythmOfRain, S::AllPerfect}, "S"},
        {L::R, {S::AllPerfect}, "R"},
        {L::SS, {S::FullCombo, S::NewRecord}, "FCSS"},
        {L::A, {}, "A"},
        {L::TerminatedFailure, {S::AllPerfect}, "APTerminatedFailure"},
    };
    for (const auto& c : byList)
        EXPECT_EQ(GradeIconUtils::IconKey(c.level, c.statuses), c.key);

    const struct {
        const char* text;
        S status;
        const char* key;
    } byText[] = {
        {"FC", S::Complete, "S"},  {"APM", S::AllPerfect, "APM"}, {"TerminatedFailure", S::FullCombo, "F"},
        {"R", S::FullCombo, "R"},  {"B", S::FullCombo, "FCB"},    {"AP", S::AllPerfect, "APS"},
        {"FCM", S::Complete, "M"}, {"Z", S::Complete, "Z"},
    };
    for (const auto& c : byText)
        EXPECT_EQ(GradeIconUtils::IconKey(c.text, c.status), c.key) << c.text;
    EXPECT_TRUE(GradeIconUtils::IsIconKey("FCTerminatedFailure"));
    EXPECT_FALSE(GradeIconUtils::IsIconKey("FCR"));
    EXPECT_FALSE(GradeIconUtils::IsIconKey("Z"));
}

TEST(GradeIcons, LoadAllTwentyFiveOnceAndFallBackToA) {
    TestSupport::TempFolder content("gamerules-icons");
    std::vector<std::string> keys;
    for (L level : AllSummaryLevels) {
        const std::string name(ToString(level));
        keys.push_back(name);
        if (level != L::R) {
            keys.push_back("FC" + name);
            keys.push_back("AP" + name);
        }
    }
    ASSERT_EQ(keys.size(), 25u);
    for (std::size_t i = 0; i < keys.size(); ++i)
        Engine::PixelImage(static_cast<int>(i) + 1, 2)
            .WritePng(content.Path() / "Level" / (keys[i] + ".png"));
    Engine::Resources::SetRoot(content.Path());

    const auto aps = GradeIconUtils::GetLevelIcon(L::S, std::vector<S>{S::FullCombo, S::AllPerfect});
    ASSERT_TRUE(aps);
    EXPECT_EQ(aps->Name(), "APS");
    EXPECT_EQ(GradeIconUtils::GetLevelIcon(L::S, S::AllPerfect).get(), aps.get());
    TestSupport::LogCapture log;
    const auto fallback = GradeIconUtils::GetLevelIcon("Unknown", S::Complete);
    EXPECT_EQ(fallback->Name(), "A");
    EXPECT_NE(log.Messages().find("failed to get level icon for key: Unknown, fallback to A"),
              std::string::npos);
    EXPECT_EQ(GradeIconUtils::GetLevelIcon("TerminatedFailure", S::FullCombo)->Name(), "F");
    Engine::Resources::SetRoot({});
}

TEST(AllPerfectColours, TopAndBottomPerGrade) {
    auto expect = [](L level, std::array<int, 3> top, std::array<int, 3> bottom) {
        const auto g = SummaryLevelUtils::GetAPColor(level);
        const Engine::Color t(top[0] / 255.0f, top[1] / 255.0f, top[2] / 255.0f, 1.0f);
        const Engine::Color b(bottom[0] / 255.0f, bottom[1] / 255.0f, bottom[2] / 255.0f, 1.0f);
        EXPECT_EQ(g, (Engine::VertexGradient{t, t, b, b})) << static_cast<int>(level);
    };
    expect(L::R, {145, 197, 250}, {154, 106, 250});
    expect(L::M, {230, 218, 254}, {154, 106, 250});
    expect(L::SS, {142, 197, 252}, {224, 195, 252});
    expect(L::F, {142, 197, 252}, {224, 195, 252});
}

TEST(ImageExtension, CoversAndFitsWithTheAspectRatio) {
    EXPECT_EQ(ImageExtension::CoverSize({100, 50}, 200, 200), (Engine::Vector2{400, 200}));
    EXPECT_EQ(ImageExtension::CoverSize({100, 50}, 200, 50), (Engine::Vector2{200, 100}));
    EXPECT_EQ(ImageExtension::GetNativeSizeWithOriginRatio(1000, 500, 1, 1), (Engine::Vector2{500, 500}));
    EXPECT_EQ(ImageExtension::GetNativeSizeWithOriginRatio(1000, 500, 4, 1), (Engine::Vector2{1000, 250}));
}

} // namespace
