// The droplet summary drawn through OpenGL at 1280 × 720 with the summary of the check play
// (difficulty 13.7, a full score, 240 s, luck 1.1, no character boost): a tap is refused while the
// counting runs and closes the panel after it; the picture shows the panel. Skipped without
// OpenGL.
#include "src/GardenViews/GardenResultUI.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/PictureTest.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class GardenResultPicture : public TestSupport::PictureTest {
public:
    GardenResultPicture() : PictureTest(1280, 720) {}
};

TEST_F(GardenResultPicture, TheCheckPlaysSummaryCountsUpAndClosesAfterTheCounting) {
    setenv("ORVANE_CONTENT_DIR", ORVANE_TEST_CONTENT_DIR, 1);
    Translation::LanguageManager::Instance().ResetForTesting();
    Garden::GardenResult::PlayFacts play{13.7, 1000000, 240, 1};
    Integration::DropletResultResponse droplet{2.5, 1.1};
    const auto summary = Garden::GardenResult::SummaryGarden(play, droplet, 40, 100);
    bool closed = false;
    auto* ui = GardenViews::GardenResultUI::Show(summary, [&closed] { closed = true; });
    Render(60 * 1.7);
    ui->Close();
    EXPECT_FALSE(closed) << "a tap while the counting runs is refused";
    const auto shown = Render(60);
    SavePng(shown, "droplet-summary.png");
    std::vector<std::string> lines;
    for (auto* label : ui->GetGameObject()->GetComponentsInChildren<Engine::Label>())
        if (label->GetGameObject()->Name() == "SweetDreamDropletLine") lines.push_back(label->Text());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("0.73"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("+62.45"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("+23.11"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("+10.00"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("+0.00"), std::string::npos) << lines[4];
    // The panel is pale over the dimmed screen in its middle.
    const auto middle = TestSupport::AtFromTop(shown, 640, 360);
    EXPECT_GT(middle.r, 200);
    ui->Close();
    EXPECT_TRUE(closed) << "the tap after the counting closes the panel";
}

} // namespace
