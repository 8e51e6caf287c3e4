// The interlude song's 3D scene drawn through OpenGL into its render texture and laid over a dark
// play screen by the raw image, at three moments: the street with the story lines half-way
// through the flights, the photograph after the cut, and the summary's opaque overlay (PNGs in the
// test output folder). Skipped where no OpenGL context can be made (run under xvfb-run).
#include "src/Anomalies/AnomaliesTimings.h"
#include "src/Anomalies/Providers/BrightenedDemoniosAP.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/EaseUtils.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;

// The size passed to PictureTest for the rendered pictures.
constexpr int Width = 480, Height = 270;

// Chart seconds of a beat at 177 BPM with a 0.04 s offset: beat 384 gives 130.1695 − 0.04 =
// 130.1295 s.
float Beat(float beat) { return beat * 60 / 177.0f - 0.04f; }

void RunTimings(std::vector<AnomaliesTimings>& timings, float time) {
    // Entries run in vector order, so when the clock jumps past several at once the later ones
    // overwrite what the earlier ones set.
    for (auto& t : timings) {
        if (t.Finished || time < t.StartTime) continue;
        // An entry without a duration fires once and leaves here, before the division below could
        // divide by zero.
        if (t.Duration == 0) {
            t.StateFunction(0);
            t.Finished = true;
            continue;
        }
        // Capped at 1, so an entry jumped over still gets its end state: 3 s into a 2 s entry
        // gives 1, not 1.5.
        const float p = std::min(1.0f, (time - t.StartTime) / t.Duration);
        t.StateFunction(Util::EaseUtils::GetEasedProgress(p, t.EaseType, t.EasePress));
        if (p >= 1) t.Finished = true;
    }
}

// Distinct colours in the picture's middle band, coarsely quantised: a flat screen has one.
std::size_t Colours(const Engine::PixelImage& image) {
    std::set<int> seen;
    // Every third pixel of rows 67 to 199 is read at 480 × 270, which makes 45 rows of 160
    // samples.
    for (int y = image.height / 4; y < image.height * 3 / 4; y += 3)
        for (int x = 0; x < image.width; x += 3) {
            const Engine::Color32 c = image.At(x, y);
            // Sixteen steps per channel, packed into four bits each, so white is 0xFFF. Nearly
            // equal values can still fall either side of a step, as 15 and 16 do, and count as two
            // colours.
            seen.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    return seen.size();
}

// Builds a dark play screen with the raw image across it and gives the provider that image. The
// services hold lambdas that capture the fixture, so TearDown empties them before the base class
// closes down.
class InterludePicture : public TestSupport::PictureTest {
protected:
    InterludePicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        // Without a started renderer the provider is not initialised, so the test body has to
        // repeat this check before using it.
        if (!Started()) return;
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.02f, 0.05f, 1});
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Overlay");
        auto* imageObject = Engine::GameObject::CreateUI("RenderImage", canvas->GetGameObject()->GetTransform());
        Engine::RectTransform* rt = imageObject->GetRectTransform();
        // Anchors on opposite corners and no extra size stretch the image over its whole parent,
        // so the overlay covers the play screen.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        image = imageObject->AddComponent<Engine::RawImage>();
        // Starts hidden; Initialize is what switches it on.
        imageObject->SetActive(false);
        // Set before Initialize, which already fills the labels from it. Any key other than the
        // two named ones gets the last line.
        BrightenedDemoniosAnomalyProvider::Current().Text = [](const std::string& key) {
            return key == "main_story_1_6.say28"   ? std::string("The streetlights were still on.")
                   : key == "main_story_1_6.say29" ? std::string("One photograph was left.")
                                                   : std::string("I kept the picture.");
        };
        BrightenedDemoniosAnomalyProvider::Current().ShowSummaryUI = [this] { ++summaries; };
        // The wait is skipped: the action runs inside the call, so the summary starts before
        // HandleGameEnd returns.
        ProviderServices::Current().WaitForMusicDone = [](float, std::function<void()> action) { action(); };
        provider.Initialize({{"RenderImage", imageObject}});
    }
    void TearDown() override {
        BrightenedDemoniosAnomalyProvider::Current() = {};
        ProviderServices::Current() = {};
        PictureTest::TearDown();
    }
    BrightenedDemoniosAnomalyProvider provider;
    Engine::RawImage* image = nullptr;
    int summaries = 0;
};

TEST_F(InterludePicture, StreetPhotographAndSummaryOverThePlay) {
    if (!Started()) return;
    auto timings = provider.BuildTimings();
    const Engine::PixelImage before = Render(2);
    // Two colours are allowed rather than one, which leaves room for a flat colour split across a
    // quantising step.
    EXPECT_LE(Colours(before), 2u) << "the overlay is transparent before beat 384";

    // The clock jumps here from before the first entry. Finished entries are left at their end
    // states, and the flight from 432 to 448 stands half-way.
    RunTimings(timings, Beat(440));
    const Engine::PixelImage street = Render(2);
    SavePng(street, "interlude_street.png");
    EXPECT_GT(Colours(street), 6u) << "the lit street shows through the half-transparent overlay";

    // Beat 461 is 0.34 s past the cut at 460, so this is 1.34 s into the two-second fade in and
    // the photograph is still partly faded.
    RunTimings(timings, Beat(461) + 1);
    const Engine::PixelImage photo = Render(2);
    SavePng(photo, "interlude_photograph.png");
    EXPECT_GT(Colours(photo), 2u) << "the photograph on the road";

    Ranking::ResultReport report;
    EXPECT_TRUE(provider.HandleGameEnd(report));
    const Engine::PixelImage summary = Render(60);
    SavePng(summary, "interlude_summary.png");
    EXPECT_GT(Colours(summary), 2u);
    // More frames are drawn to carry the animation to its end; the count is checked at 1, so going
    // on twice would fail as well.
    Render(150);
    EXPECT_EQ(summaries, 1) << "the summary goes on once the animation ends";
}

} // namespace
