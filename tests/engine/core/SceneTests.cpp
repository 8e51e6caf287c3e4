// Scene loading, kept objects, scene events, async loads and templates.
#include "EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "tests/support/LogSupport.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Registers two small scenes and records the names of scenes as SceneManager reports them loaded
// or unloaded. The tests load scenes, look their objects up by name, hold some in a Ref to see
// whether they died, and step Application to move an async load forward. Both recordings write
// into the fixture, so the subscriptions have to end before it does.
class SceneTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::RegisterScene("Menu", [](Scene) {
            GameObject::Create("MenuRoot");
            // MenuRoot must be created first, because the child gets its parent through a lookup
            // by name.
            GameObject::Create("MenuChild", GameObject::Find("MenuRoot")->GetTransform());
        });
        SceneManager::RegisterScene("Play", [](Scene) { GameObject::Create("PlayRoot"); });
        // Both callbacks capture this; the ids are kept so that TearDown can end the
        // subscriptions.
        unloadedId_ = SceneManager::SceneUnloaded().Subscribe([this](Scene s) { unloaded_.push_back(s.Name()); });
        loadedId_ = SceneManager::SceneLoaded().Subscribe([this](Scene s, LoadSceneMode) { loaded_.push_back(s.Name()); });
    }
    // Unsubscribes before the base teardown, so that no later scene event calls into a fixture
    // that is going away.
    void TearDown() override {
        SceneManager::SceneUnloaded().Unsubscribe(unloadedId_);
        SceneManager::SceneLoaded().Unsubscribe(loadedId_);
        EngineFixture::TearDown();
    }
    std::vector<std::string> unloaded_, loaded_;
    SubscriptionId unloadedId_ = 0, loadedId_ = 0;
};

TEST_F(SceneTest, SingleLoadReplacesSceneObjectsButKeepsKeptOnes) {
    SceneManager::LoadScene("Menu");
    // A Ref rather than a raw pointer: the second load destroys these objects, and the test must
    // still be able to ask whether they are alive.
    Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    Ref<GameObject> menuChild = GameObject::Find("MenuChild");
    auto* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    ASSERT_TRUE(menuRoot.IsAlive());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");

    // Forgets unloads recorded up to here, so that the comparison below sees those of the Play
    // load alone.
    unloaded_.clear();
    const Scene play = SceneManager::LoadScene("Play");
    EXPECT_FALSE(menuRoot.IsAlive());
    EXPECT_FALSE(menuChild.IsAlive());
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_EQ(kept->GetScene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(unloaded_, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), play);
    EXPECT_NE(GameObject::Find("PlayRoot"), nullptr);
    // Kept is not counted here, since it now belongs to the DontDestroyOnLoad scene.
    EXPECT_EQ(play.GetRootGameObjects().size(), 1u);
    Application::Step(); // releasing the destroyed objects must be safe
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    SceneManager::LoadScene("Menu");
    const Scene play = SceneManager::LoadScene("Play", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 2);
    // An additive load adds Play without making it the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    Ref<GameObject> playRoot = GameObject::Find("PlayRoot");
    EXPECT_EQ(playRoot->GetScene(), play);

    EXPECT_TRUE(SceneManager::UnloadScene(play));
    EXPECT_FALSE(playRoot.IsAlive());
    EXPECT_EQ(unloaded_.back(), "Play");
    EXPECT_EQ(play.Name(), "Play") << "a handle keeps its name after unloading";
    EXPECT_FALSE(play.IsLoaded());
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, UnknownSceneThrows) {
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), SceneNotFoundException);
    // The async form throws from the call itself, before there is an operation to wait on.
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), SceneNotFoundException);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Play");
    // Refused before the first frame runs, so the load cannot activate before the checks on its
    // progress.
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->Completed.Subscribe([&](AsyncOperation&) { completed = true; });
    EXPECT_FALSE(op->IsDone());
    Application::Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.5f);
    Application::RunFrames(3);
    // With activation refused, progress stops at 0.9 however many frames pass.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("PlayRoot"), nullptr);
    op->SetAllowSceneActivation(true);
    Application::Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("PlayRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(loaded_.back(), "Play");
}

// A behaviour that notes when it wakes.
class WakeProbe : public Behaviour {
public:
    // Static, so it sums over all probes and outlives them. Tests share it, so they set it to 0
    // before the load they measure.
    static inline int awake = 0;

protected:
    void Awake() override { ++awake; }
};

// A scene built in `parts` steps, one object with a probe per step; throws in step failAt.
SteppedSceneBuilder PartsBuilder(int parts, int failAt = -1) {
    // The outer function runs when a load starts and makes a new counter; the inner one builds a
    // part per call and returns the fraction built. With 4 parts it returns 0.25, 0.5, 0.75 and 1.
    return [parts, failAt](Scene) -> SceneBuildStep {
        // Shared by pointer, because the count must outlive the outer call and change inside a
        // lambda that is not mutable.
        auto built = std::make_shared<int>(0);
        return [parts, failAt, built]() -> float {
            // Steps count from 0: failAt 2 throws in the third call, when Part0 and Part1 already
            // exist. The default of -1 never matches.
            if (*built == failAt)
                throw std::runtime_error("part failed to build");
            GameObject::Create("Part" + std::to_string(*built))->AddComponent<WakeProbe>();
            ++*built;
            return static_cast<float>(*built) / static_cast<float>(parts);
        };
    };
}

TEST_F(SceneTest, SteppedSceneBuildsAcrossFramesAndWakesAtActivation) {
    WakeProbe::awake = 0;
    SceneManager::RegisterSteppedScene("Big", PartsBuilder(4));
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Big");
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int frame = 0; frame < 4; ++frame) {
        Application::Step();
        progress.push_back(op->Progress());
        EXPECT_NE(GameObject::Find("MenuRoot"), nullptr) << "the old scene stays while the new one builds";
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    }
    // Building fills the first 0.9 of the progress, so one part of four gives 0.9 × 0.25. The
    // floats are compared exactly, hence the products instead of rounded decimals.
    EXPECT_EQ(progress, (std::vector<float>{0.9f * 0.25f, 0.9f * 0.5f, 0.9f * 0.75f, 0.9f}));
    EXPECT_EQ(WakeProbe::awake, 0) << "nothing of the new scene wakes before activation";
    EXPECT_FALSE(op->IsDone());
    Application::RunFrames(2);
    EXPECT_FALSE(op->IsDone()) << "waits for activation once built";

    op->SetAllowSceneActivation(true);
    Application::Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(WakeProbe::awake, 4);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    const Scene big = SceneManager::GetActiveScene();
    EXPECT_EQ(big.Name(), "Big");
    EXPECT_EQ(big.RootCount(), 4);
    EXPECT_EQ(loaded_.back(), "Big");

    // Loaded at once, every step runs in the call.
    WakeProbe::awake = 0;
    SceneManager::LoadScene("Big");
    EXPECT_EQ(WakeProbe::awake, 4);
    // Four and not eight: a single load replaces the loaded scene even when it has the same name.
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 4);
}

TEST_F(SceneTest, AFailingStepEndsTheLoadAndDropsTheHalfBuiltScene) {
    WakeProbe::awake = 0;
    SceneManager::RegisterSteppedScene("Broken", PartsBuilder(4, 2));
    SceneManager::LoadScene("Menu");
    auto op = SceneManager::LoadSceneAsync("Broken");
    TestSupport::LogCapture log;
    // Two frames build Part0 and Part1 and the third throws; the fourth shows that the load stays
    // ended.
    Application::RunFrames(4);
    // Done means that the load has ended, not that it succeeded.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(GameObject::Find("Part0"), nullptr);
    EXPECT_EQ(WakeProbe::awake, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 1);
}

TEST_F(SceneTest, TemplateBuildsWholeHierarchyBeforeWaking) {
    // Static because a local class cannot use automatic variables of the function around it. It
    // keeps its contents if the test runs again in one process, so it is cleared first.
    static std::vector<std::string> order;
    order.clear();
    class Probe : public Behaviour {
    public:
        explicit Probe(std::string n) : n_(std::move(n)) {}

    protected:
        // Field is the parent of the new Tap, so Root() is Field and the path starts with Tap.
        // Waking before Tap is attached would give "-tail" as well.
        void Awake() override {
            // The whole hierarchy exists when anything wakes.
            order.push_back(n_ + (GetTransform()->Root()->Find("Tap/Body/Tail") ? "+tail" : "-tail"));
        }

    private:
        std::string n_;
    };
    Templates::Register("Notes/Tap", [](GameObject& root) {
        // Added while neither Body nor Tail exists, so "root+tail" below proves that waking is put
        // off until the builder has finished.
        root.AddComponent<Probe>("root");
        auto* body = GameObject::Create("Body", root.GetTransform());
        body->AddComponent<Probe>("body");
        GameObject::Create("Tail", body->GetTransform());
    });
    auto* parent = GameObject::Create("Field");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* tap = Templates::Instantiate("Notes/Tap", parent->GetTransform(), Vector3{1, 2, 0});
    EXPECT_EQ(tap->Name(), "Tap");
    EXPECT_EQ(tap->GetTransform()->Parent(), parent->GetTransform());
    // The position passed in is a world position: as a local one under Field at x = 10 it would
    // give (11, 2, 0).
    EXPECT_EQ(tap->GetTransform()->Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(order, (std::vector<std::string>{"root+tail", "body+tail"}));
    EXPECT_THROW(Templates::Instantiate("Notes/Missing"), TemplateNotFoundException);
    // Takes the template out again, so that it does not stay registered for later tests.
    Templates::Clear();
}

} // namespace
