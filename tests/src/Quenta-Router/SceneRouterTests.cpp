// The scene router over registered scenes, with frames of 1/8 s.
#include "src/Quenta/Router/SceneRouter.h"

#include "QuentaFixture.h"

#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

#include <string>

namespace {

using Quenta::SceneRouter;

// Orphan gets a path whose parent has no node, and Unknown is left out of the common
// configuration, so tests can use it as an unregistered identifier.
enum class Scenes { Title, Songs, SongDetail, Orphan, Unknown };
enum class Fades { Slow, Missing };

// Router and scene manager are reached through static calls, so their state would leak from one
// test into the next without the resets in SetUp and TearDown.
class SceneRouterTest : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneRouter::Reset();
        for (const char* name : {"TitleScene", "SongsScene", "DetailScene", "OrphanScene"})
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        // A scene has to be active before a test calls Setup, because the router takes its current
        // node from the active scene.
        Engine::SceneManager::LoadScene("TitleScene");
        // The configuration is only filled here. Each test calls Setup itself and can change the
        // nodes or animators first.
        config.SceneNodes = {SceneRouter::Root(Scenes::Title, "TitleScene"),
                             SceneRouter::Node(Scenes::Songs, "songs", "SongsScene"),
                             SceneRouter::Node(Scenes::SongDetail, "songs/detail", "DetailScene"),
                             SceneRouter::Node(Scenes::Orphan, "missing/orphan", "OrphanScene")};
    }
    void TearDown() override {
        SceneRouter::Reset();
        Engine::SceneManager::Reset();
        EngineFixture::TearDown();
    }
    static std::string Active() { return Engine::SceneManager::GetActiveScene().Name(); }
    // Frames until the loading object is gone; false after 40 frames.
    static bool Settle() {
        // Watches the default animator's object by name, so a navigation with another animator
        // needs its own wait. The limit of 40 frames is 5 s.
        return Engine::Application::RunUntil([] { return Engine::GameObject::Find("BlackFade") == nullptr; },
                                             40);
    }
    Quenta::SceneRouterConfig config;
};

TEST_F(SceneRouterTest, NodePathsSplitOnSlashesKeepingEmptyParts) {
    // The root's path is one empty part, not an empty list.
    EXPECT_EQ(SceneRouter::Root(Scenes::Title, "T").Path, (std::vector<std::string>{""}));
    EXPECT_EQ(SceneRouter::Node(Scenes::Songs, "a//b", "S").Path, (std::vector<std::string>{"a", "", "b"}));
    const auto node = SceneRouter::Node(Scenes::SongDetail, "songs/detail", "DetailScene");
    EXPECT_EQ(node.FullPath, "songs/detail");
    EXPECT_FALSE(node.IsRoot);
    EXPECT_EQ(node.Identifier, Quenta::EnumIdentifier::Wrap(Scenes::SongDetail));
}

TEST_F(SceneRouterTest, GoToCoversLoadsAndUncoversTheTargetScene) {
    SceneRouter::Setup(config);
    ASSERT_TRUE(SceneRouter::Enabled());
    ASSERT_NE(SceneRouter::CurrentNode(), nullptr);
    EXPECT_EQ(SceneRouter::CurrentNode()->Scene, "TitleScene");
    ASSERT_TRUE(SceneRouter::GoTo(Scenes::Songs));
    EXPECT_EQ(SceneRouter::CurrentNode()->Scene, "SongsScene")
        << "the current node changes when the navigation starts";
    auto* fade = Engine::GameObject::Find("BlackFade");
    ASSERT_NE(fade, nullptr);
    auto* panel = fade->GetComponentInChildren<Engine::Image>();
    // The panel is looked up before these frames, while the fade object is certain to exist. Two
    // frames are 0.25 s, half of the fade-in, and (0.25 / 0.5) squared gives the 0.25 expected
    // below.
    Frames(2);
    // 0.25 s of 0.5 s, quadratic ease-in: a quarter covered; the old scene still stands.
    EXPECT_NEAR(panel->Color().a, 0.25f, 1e-4f);
    EXPECT_EQ(Active(), "TitleScene");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Active(), "SongsScene");
}

TEST_F(SceneRouterTest, BackWalksUpThePathsAndQuitsAtTheRoot) {
    SceneRouter::Setup(config);
    // This jumps straight to the detail scene without visiting songs. Back still goes to
    // SongsScene first, since it follows the path songs/detail, songs, root and not the history of
    // visits.
    SceneRouter::GoTo(Scenes::SongDetail);
    ASSERT_TRUE(Settle());
    for (const char* expected : {"SongsScene", "TitleScene"}) {
        ASSERT_TRUE(SceneRouter::Back());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Active(), expected);
    }
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    // At the root there is nothing above to go to, so Back returns an empty result and requests
    // the quit instead.
    EXPECT_FALSE(SceneRouter::Back());
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(SceneRouterTest, BackAtTheRootWithoutQuittingNavigatesToTheRootAgain) {
    SceneRouter::Setup(config);
    SceneRouter::SetQuitOnRootNode(false);
    ASSERT_TRUE(SceneRouter::Back());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Active(), "TitleScene");
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
}

TEST_F(SceneRouterTest, BackFromANodeWhoseParentIsNotConfiguredGoesToTheRoot) {
    SceneRouter::Setup(config);
    SceneRouter::GoTo(Scenes::Orphan);
    ASSERT_TRUE(Settle());
    // The path missing/orphan leads up to missing, which no node has, so the root is taken. The
    // current node changes as Back starts, so no further wait is needed.
    ASSERT_TRUE(SceneRouter::Back());
    EXPECT_EQ(SceneRouter::CurrentNode()->Scene, "TitleScene");
}

TEST_F(SceneRouterTest, TwoRootsLeaveTheRouterDisabled) {
    config.SceneNodes.push_back(SceneRouter::Root(Scenes::Unknown, "OrphanScene"));
    // A second root does not make Setup throw. The router stays disabled, and GoTo and Back then
    // return empty results without creating a fade object.
    SceneRouter::Setup(config);
    EXPECT_FALSE(SceneRouter::Enabled());
    EXPECT_FALSE(SceneRouter::GoTo(Scenes::Songs));
    EXPECT_FALSE(SceneRouter::Back());
    EXPECT_EQ(Engine::GameObject::Find("BlackFade"), nullptr);
}

TEST_F(SceneRouterTest, UnknownNodesRepeatedIdentifiersAndForeignScenesFail) {
    SceneRouter::Setup(config);
    EXPECT_THROW(SceneRouter::GoTo(Scenes::Unknown), Quenta::SceneRouterKeyException);
    SceneRouter::Reset();
    config.SceneNodes.push_back(SceneRouter::Node(Scenes::Songs, "again", "SongsScene"));
    EXPECT_THROW(SceneRouter::Setup(config), Quenta::SceneRouterKeyException);

    SceneRouter::Reset();
    Engine::SceneManager::LoadScene("OrphanScene");
    // The first pop removes the repeated Songs node, the second the Orphan node. The active
    // OrphanScene then belongs to no node, so there is no current node and Back has no place to
    // start from.
    config.SceneNodes.pop_back();
    config.SceneNodes.pop_back();
    SceneRouter::Setup(config);
    EXPECT_EQ(SceneRouter::CurrentNode(), nullptr);
    EXPECT_THROW(SceneRouter::Back(), Engine::InvalidOperationException);
}

TEST_F(SceneRouterTest, ParametersLastUntilTheNextNavigation) {
    SceneRouter::Setup(config);
    SceneRouter::GoTo(Scenes::Songs)->Parameters(std::string("chart-7"));
    EXPECT_EQ(SceneRouter::FetchParameters<std::string>(), "chart-7");
    // The type must match the stored one exactly: a std::string went in, so asking for an int
    // throws.
    EXPECT_THROW((void)SceneRouter::FetchParameters<int>(), std::bad_any_cast);
    SceneRouter::GoTo(Scenes::Title);
    EXPECT_FALSE(SceneRouter::Parameters().has_value());
}

TEST_F(SceneRouterTest, ConfiguredLoadingAnimatorsBecomeTheDefault) {
    Engine::Templates::Register(
        "SlowFade", [](Engine::GameObject& root) { root.AddComponent<Quenta::BlackFade>(); }, true);
    Engine::Templates::Register(
        "NoAnimator", [](Engine::GameObject&) {}, true);
    // Listing an animator makes it available by identifier but does not select it. The default
    // stays BlackFade until SetLoadingAnimator names a known one; an unknown identifier leaves the
    // default as it was.
    config.LoadingAnimators = {SceneRouter::LoadingAnimator(Fades::Slow, "SlowFade")};
    SceneRouter::Setup(config);
    EXPECT_EQ(SceneRouter::DefaultLoadingAnimator().Template, "BlackFade");
    EXPECT_EQ(SceneRouter::GetLoadingAnimator(Fades::Missing), nullptr);
    SceneRouter::SetLoadingAnimator(Fades::Missing);
    EXPECT_EQ(SceneRouter::DefaultLoadingAnimator().Template, "BlackFade");
    SceneRouter::SetLoadingAnimator(Fades::Slow);
    EXPECT_EQ(SceneRouter::DefaultLoadingAnimator().Template, "SlowFade");
    EXPECT_TRUE(SceneRouter::ValidateLoadingTemplate("SlowFade"));
    EXPECT_TRUE(SceneRouter::ValidateLoadingTemplate("BlackFade"));
    // SlowFade passes because its template adds a BlackFade component. This template adds none, so
    // there is nothing to run the fade.
    EXPECT_FALSE(SceneRouter::ValidateLoadingTemplate("NoAnimator"));

    SceneRouter::GoTo(Scenes::Songs);
    // The loading object carries the template's name, so Settle, which looks for BlackFade, would
    // not wait for this one.
    ASSERT_TRUE(
        Engine::Application::RunUntil([] { return Engine::GameObject::Find("SlowFade") == nullptr; }, 40));
    EXPECT_EQ(Active(), "SongsScene");
}

} // namespace
