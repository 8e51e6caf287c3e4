// Behaviour lifecycle order, activation and deferred destruction.
#include "EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Drives behaviours through scene loading, activation, frames, destruction and shutdown, and
// compares the callbacks they receive with the expected order. Recorder components append to this
// one global list, so the order across different objects can be checked. Tests often clear it
// after the setup steps so that a comparison covers just the frame or call of interest. The later
// classes keep their own strings instead, to show which callbacks reach a class that overrides
// only some of them.
std::vector<std::string> g_calls;

// Records every callback as "<name>.<callback>".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    // Counted apart from the list, so it survives a g_calls.clear() in the middle of a test.
    int updates = 0;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // Inside Recorder this name hides the engine's Log, so the callbacks above reach this helper.
    void Log(const char* what) { g_calls.push_back(id_ + "." + what); }
    std::string id_;
};

class LifecycleTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list outlives a single test, so records left by an earlier one would break the exact
        // comparisons.
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeAnyStarts) {
    SceneManager::RegisterScene("Two", [](Scene) {
        GameObject::Create("A")->AddComponent<Recorder>("A");
        GameObject::Create("B")->AddComponent<Recorder>("B");
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(g_calls.empty());
    });
    // The builder runs inside this call and the objects wake before it returns, with no frame
    // needed. Awake and OnEnable run as a pair per object, A's pair before B's.
    SceneManager::LoadScene("Two");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    g_calls.clear();

    // The phases run across all objects in turn: both Starts, then both Updates, then both
    // LateUpdates.
    Application::Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                                 "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectWakesAtOnce) {
    auto* go = GameObject::Create("A");
    // Outside a scene build nothing is deferred: both callbacks have run by the time AddComponent
    // returns, while Start waits for a frame.
    go->AddComponent<Recorder>("A");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child's own flag stays true, but the inactive parent makes it inactive in the hierarchy,
    // and that is what holds back Awake.
    auto* child = GameObject::Create("C", parent->GetTransform());
    child->AddComponent<Recorder>("C");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    g_calls.clear();
    // Deactivating the parent reaches the child as OnDisable alone; nothing is destroyed.
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsUpdateAndStartsOnlyOnce) {
    auto* rec = GameObject::Create("A")->AddComponent<Recorder>("A");
    Application::Step();
    rec->SetEnabled(false);
    Application::Step();
    // Still 1 after two frames, because the second ran with the behaviour disabled.
    EXPECT_EQ(rec->updates, 1);
    rec->SetEnabled(true);
    Application::Step();
    EXPECT_EQ(rec->updates, 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.Start"), 1);
    // One OnEnable comes from creation and one from enabling again, whereas Start is not repeated.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.OnEnable"), 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>("A");
    auto* child = GameObject::Create("Child", a->GetTransform());
    child->AddComponent<Recorder>("Child");
    Ref<GameObject> ref = a;
    Ref<GameObject> childRef = child;
    // Gets Awake, OnEnable and Start out of the way, so that after the clear the list holds only
    // the frame in which A is destroyed.
    Application::Step();
    g_calls.clear();

    // Destroyed from inside an update: the rest of the frame still sees it.
    class Destroyer : public Behaviour {
    public:
        GameObject* target = nullptr;
        bool aliveAfterCall = false;

    protected:
        void Update() override {
            if (target) {
                Object::Destroy(target);
                // Destroy only marks the object, so it must still read as alive right after the
                // call.
                aliveAfterCall = target->IsAlive();
                // Clearing the pointer keeps a later update from touching an object that is gone
                // by then.
                target = nullptr;
            }
        }
    };
    auto* d = GameObject::Create("D")->AddComponent<Destroyer>();
    d->target = a;
    Application::Step(); // Destroyer starts and destroys in its first update
    EXPECT_TRUE(d->aliveAfterCall);
    EXPECT_FALSE(ref.IsAlive());
    // Only A was passed to Destroy; the child goes with it as part of its subtree.
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.Update"), 1)
        << "the doomed object still updates in the frame it is destroyed";
    // Disable for the whole subtree before any destroy callback; children destroyed first.
    const std::vector<std::string> tail(g_calls.end() - 4, g_calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"A.OnDisable", "Child.OnDisable", "Child.OnDestroy", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    class Thrower : public Behaviour {
    protected:
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* rec = GameObject::Create("A")->AddComponent<Recorder>("A");
    std::vector<std::string> logged;
    // The message handler keeps exception entries only, so other log output cannot disturb the
    // exact comparison below.
    const auto id = Log::MessageReceived().Subscribe(
        [&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Exception)
                logged.push_back(m);
        });
    Log::SetStderrEnabled(false);
    Application::RunFrames(2);
    // This setting is shared by the whole process, so it is put back for the tests that follow.
    Log::SetStderrEnabled(true);
    Log::MessageReceived().Unsubscribe(id);
    // One entry per frame shows that a behaviour is not switched off after throwing, and the
    // Recorder created after it still updates in both frames.
    EXPECT_EQ(logged, (std::vector<std::string>{"boom", "boom"}));
    EXPECT_EQ(rec->updates, 2);
}

TEST_F(LifecycleTest, FindAndComponentQueriesHonourActiveState) {
    auto* root = GameObject::Create("Root");
    auto* hidden = GameObject::Create("Hidden", root->GetTransform());
    hidden->AddComponent<Recorder>("H");
    hidden->SetActive(false);
    hidden->SetTag("MainCamera");
    // The component queries pass over inactive objects unless given true, as the next line does;
    // the tag lookup below skips them too.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), hidden);
    EXPECT_EQ(GameObject::Find("Hidden"), hidden);
    EXPECT_EQ(root->GetTransform()->Find("Hidden"), hidden->GetTransform());
    EXPECT_NE(hidden->GetComponentInParent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, FocusPauseAndQuitReachBehaviours) {
    class AppWatcher : public Behaviour {
    public:
        std::vector<std::string> seen;

    protected:
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        // Recorded in the global list because `seen` belongs to the component, and the result is
        // read after Shutdown.
        void OnApplicationQuit() override { g_calls.push_back("quit"); }
    };
    auto* w = GameObject::Create("W")->AddComponent<AppWatcher>();
    Application::Step();
    // Focus and pause changes arrive during these calls, without a frame in between.
    Application::SetFocused(false);
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "pause", "resume"}));
    int quitEvents = 0;
    Application::Quitting().Subscribe([&] { ++quitEvents; });
    Application::Shutdown();
    // A repeated shutdown must do nothing, since the fixture's TearDown calls it once more after
    // this test.
    Application::Shutdown();
    EXPECT_EQ(quitEvents, 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "quit"), 1);
    // The subscriber refers to the local `quitEvents`, so it must be dropped before TearDown runs.
    Application::Quitting().Clear();
}

} // namespace

namespace {

// Classes that override some callbacks, through intermediate and second bases.
class UpdatesOnly : public Behaviour {
public:
    std::string calls;

protected:
    void Update() override { calls += "U"; }
};
class LateToo : public UpdatesOnly {
protected:
    // Appends "U" through the base and then "u", so a frame with LateUpdate adds "UuL", and a
    // doubled call would show up in the string.
    void Update() override {
        UpdatesOnly::Update(); // an override that calls its base's
        calls += "u";
    }
    void LateUpdate() override { calls += "L"; }
};
// Has no per-frame callback, yet still counts as an active behaviour in the test below.
class StartsOnly : public Behaviour {
public:
    std::string calls;

protected:
    void Start() override { calls += "S"; }
};
class Mixin {
public:
    virtual ~Mixin() = default;
    virtual int Value() { return 1; }
};
// With the polymorphic Mixin listed first, the Behaviour part normally does not sit at the start
// of the object, so finding and calling overrides must work through an adjusted pointer.
class SecondBase : public Mixin, public Behaviour {
public:
    std::string calls;

protected:
    void FixedUpdate() override { calls += "F"; }
};

TEST_F(LifecycleTest, EachPhaseCallsExactlyTheCallbacksAClassOverrides) {
    auto* go = GameObject::Create("Mixed");
    auto* updates = go->AddComponent<UpdatesOnly>();
    auto* late = go->AddComponent<LateToo>();
    auto* starts = go->AddComponent<StartsOnly>();
    auto* second = go->AddComponent<SecondBase>();
    Application::Step();
    EXPECT_EQ(updates->calls, "U");
    EXPECT_EQ(late->calls, "UuL");
    EXPECT_EQ(starts->calls, "S");
    EXPECT_EQ(second->calls, "") << "fixed steps come before the first Start";

    // Disabled and enabled again: back in the phases it overrides, once.
    late->SetEnabled(false);
    // `late` misses this frame, so after three frames it has two rounds of "UuL" while `updates`
    // has three "U".
    Application::Step();
    late->SetEnabled(true);
    Application::Step();
    EXPECT_EQ(late->calls, "UuLUuL");
    EXPECT_EQ(updates->calls, "UUU");
    EXPECT_EQ(second->calls, "FF") << "a fixed step of 0.02 s in the second and the third frame";
    // All four count once: enabling `late` again neither loses it nor registers it twice.
    EXPECT_EQ(ObjectRegistry::Get().ActiveBehaviourCount(), 4u);
}

} // namespace
