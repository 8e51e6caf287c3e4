// Links delivered through the game's real scene switch (Cutscene::Run behind the black loading
// screen), in a program that has no "Garden" scene: a garden link is refused before any loading
// screen shows, and a song-list link after it still switches and reaches its handler.
#include "src/DeepLink/DeepLinkHandlerManager.h"
#include "src/DeepLink/DeepLinkService.h"
#include "src/ScenesControl/Cutscene.h"

#include "engine/core/Scene.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace DeepLink;
using ScenesControl::Cutscene;
using ScenesControl::LoadingArgs;

// Sends links by hand through the deep link server and lets the handler manager carry them into
// the real cutscene switch, frame by frame. The fixture registers two scenes with empty loaders
// and replaces the song search with a recorder, so arrival shows as an entry in searches_. The
// manager, the server and Cutscene's fields are static state: all are put back to a known start
// before each test, before the manager is initialised and given its switch.
class LinkSceneSwitch : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DeepLinkHandlerManager::Reset();
        // The factory ignores the receive action it is handed, so the links in a test are the ones
        // passed to Send.
        VexDeepLink::ResetServer(std::make_unique<DeepLinkServiceProvider>(
            [](DeepLinkService::ReceiveAction) { return std::make_unique<NopDeepLinkService>(); }));
        RegisterDeepLinkRoutes();
        for (const char* name : {"MainScene", "Elsewhere"})
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        Cutscene::target.clear();
        Cutscene::PreviousScene.clear();
        Cutscene::finished = true;
        DeepLinkHandlerManager::Initialize();
        // The switch the composed game installs.
        DeepLinkHandlerManager::SetSceneSwitch(
            {[](const std::string& scene, const std::string& previous, LinkLoading loading) {
                 Cutscene::Run(scene, previous,
                               loading == LinkLoading::BlackLoading ? LoadingArgs::BlackLoading()
                                                                    : LoadingArgs::Default());
             },
             [] { return Cutscene::finished; }});
        // With every chapter reported as existing, "main" is accepted without a catalogue being
        // loaded.
        MainSceneDLHandler::Seams().ChapterExists = [](const std::string&) { return true; };
        MainSceneDLHandler::Seams().OpenSongSearch = [this](const std::string& chapter, const std::string& query) {
            searches_.push_back(chapter + " [" + query + "]");
        };
    }
    void TearDown() override {
        DeepLinkHandlerManager::Reset();
        VexDeepLink::ResetServer(nullptr);
        EngineFixture::TearDown();
    }
    static void Send(const std::string& link) { VexDeepLink::Server().TriggerManually(link); }
    static std::string Active() { return Engine::SceneManager::GetActiveScene().Name(); }

    std::vector<std::string> searches_;
};

TEST_F(LinkSceneSwitch, AGardenLinkIsRefusedAndTheNextLinkStillArrives) {
    ASSERT_FALSE(Engine::SceneManager::IsRegistered("Garden"));
    Engine::SceneManager::LoadScene("Elsewhere");
    TestSupport::LogCapture log;
    for (const char* link : {"orvane:///garden", "orvane:///garden/reward?level=3", "orvane:///garden/plant?id=7"}) {
        SCOPED_TRACE(link);
        Send(link);
        Frames(4);
        EXPECT_TRUE(Cutscene::finished) << "no loading screen left up";
        EXPECT_EQ(Cutscene::target, "");
        EXPECT_EQ(Active(), "Elsewhere");
        // Pending data is keyed by scene name. A count of zero shows that the refused link was not
        // kept to fire at a later switch.
        EXPECT_EQ(DeepLinkHandlerManager::PendingData().count("Garden"), 0u);
    }
    EXPECT_NE(log.Messages().find("Deep link refused: scene 'Garden' cannot be opened"), std::string::npos)
        << log.Messages();
    Send("orvane:///songlist/main?q=rain");
    // The wait ends as soon as the handler records a search, and the bound turns a link that never
    // arrives into a failure with the log attached.
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return !searches_.empty(); }, 400)) << log.Messages();
    EXPECT_EQ(Active(), "MainScene");
    EXPECT_EQ(Cutscene::PreviousScene, "MainScene");
    EXPECT_EQ(searches_, std::vector<std::string>{"main [rain]"});
}

} // namespace
