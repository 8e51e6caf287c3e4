// The resource manager: one handle per URI text, release after the frame by usage, URI rules,
// asynchronous loads racing their time-out; and the usage detectors.
#include "src/Quenta/ResourceManager/ObjectTemplate.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Addressables.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/tasks/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Engine::TextAsset;
using Quenta::ResManager;
using Quenta::ResUsage;

// A scheme whose asynchronous loads the test completes by hand.
struct ManualLoads {
    int loads = 0;
    // One entry per LoadAsync call, in call order, so pending[0] belongs to the first asynchronous
    // load of a test. Synchronous loads add nothing here.
    std::vector<Engine::TaskCompletionSource<std::shared_ptr<void>>> pending;
    // A plain int, as the release pass raising it runs on the main thread. The load counters are
    // atomic because worker threads raise them.
    int releases = 0;
    std::atomic<int> syncLoads{0};
    // Synchronous loads asked of a handler already given back.
    std::atomic<int> loadsAfterRelease{0};
};
// The manager creates the handlers, so tests cannot reach them directly and share this state
// instead. It lives as long as the process, which is why SetUp has to reset it.
ManualLoads& Manual() {
    static ManualLoads m;
    return m;
}
class ManualHandler final : public Quenta::IResHandler {
public:
    void Initialize(const Quenta::ResUri& uri) override { location = uri.Location(); }
    // Ignores the requested type and returns a task that stays open until the test sets a result
    // on the matching pending entry.
    Engine::Task<std::shared_ptr<void>> LoadAsync(std::type_index) override {
        ++Manual().loads;
        Manual().pending.emplace_back();
        return Manual().pending.back().Task();
    }
    std::shared_ptr<void> Load(std::type_index) override {
        ++Manual().syncLoads;
        // Release sets the flag and worker threads read it here, so it is atomic. A count above
        // zero means the manager loaded through a handler it had already given back.
        if (released.load())
            ++Manual().loadsAfterRelease;
        // Makes a new object per call, so equal pointers in a test prove that the load ran once.
        return std::make_shared<TextAsset>(location, location);
    }
    void Release() override {
        ++Manual().releases;
        released.store(true);
    }
    std::string location;
    std::atomic<bool> released{false};
};

class Resources : public QuentaTest::EngineFixture {
protected:
    // The files carry .txt while the URIs in the tests leave the extension out. The addressable
    // root is a folder inside the resource root.
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::WriteFile(content.Path() / "UI" / "LoadingView.txt", "loading");
        TestSupport::WriteFile(content.Path() / "Texts" / "Hello.txt", "hello");
        TestSupport::WriteFile(content.Path() / "addressables" / "Songs" / "Intro.txt", "intro");
        Engine::Resources::SetRoot(content.Path());
        Engine::Addressables::SetRoot(content.Path() / "addressables");
        // A static initialiser runs once per process, whereas SetUp runs for every test, so the
        // scheme is declared a single time.
        static const bool declared = [] {
            ResManager::DeclareHandlerClass("ManualHandler", "manual",
                                            [] { return std::make_unique<ManualHandler>(); });
            return true;
        }();
        (void)declared;
        Manual().loads = Manual().releases = Manual().syncLoads = Manual().loadsAfterRelease = 0;
        Manual().pending.clear();
    }
    // The roots are global and would otherwise still point to this test's folder during the next
    // one. The content member is destroyed only after TearDown.
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Resources::SetRoot({});
        Engine::Addressables::SetRoot({});
    }
    static ResManager& Res() { return ResManager::Instance(); }
    // Runs frames until the condition holds, giving the thread pool real time between them.
    static bool Settle(const std::function<bool()>& condition) {
        return Engine::Application::RunUntil(
            [&] {
                if (condition())
                    return true;
                // The clock is virtual and frames take almost no real time, so without the sleep
                // they could be used up before a pool thread finishes reading.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            5000);
    }
    TestSupport::TempFolder content{"orvane-res"};
};

TEST_F(Resources, OneHandlePerUriTextAndEveryDetectorHoldsIt) {
    auto manual = ResUsage::Manual();
    auto first = Res().Load<TextAsset>("resources:///Texts/Hello", *manual);
    auto second = Res().Load<TextAsset>("resources:///Texts/Hello", ResUsage::Temp(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text(), "hello");
    EXPECT_EQ(first, second);
    EXPECT_EQ(Res().HandleCount(), 1u);
    // %65 is the letter e, so both texts lead to the location Texts/Hello. Handles are keyed by
    // the text as written, which gives two handles for one asset.
    auto escaped = Res().Load<TextAsset>("resources:///Texts/H%65llo", ResUsage::Temp(1));
    EXPECT_EQ(escaped, first) << "the same asset";
    EXPECT_EQ(Res().HandleCount(), 2u) << "under two texts";
    Frames(3);
    EXPECT_TRUE(Res().IsRegistered("resources:///Texts/Hello")) << "the manual usage still holds it";
    EXPECT_FALSE(Res().IsRegistered("resources:///Texts/H%65llo"));
    // Only ends the usage; the handle goes in the release pass of the next frame.
    manual->Release();
    Frames(1);
    EXPECT_EQ(Res().HandleCount(), 0u);
}

TEST_F(Resources, TemporaryUsagesAreReleasedAfterTheirFrames) {
    Frames(1);
    // Temp(0): released by the pass of the frame it was made in.
    ASSERT_NE(Res().Load<TextAsset>("resources:///Texts/Hello", ResUsage::Temp(0)), nullptr);
    // Runs inside the coming frame, so the usage counts from that frame and is still valid when
    // the frame's release pass comes. Loaded before the frame, Temp(1) would already be spent by
    // then.
    Engine::TaskScheduler::Post(Engine::FramePhase::Update, [] {
        ResManager::Instance().Load<TextAsset>("resources:///UI/LoadingView", ResUsage::Temp(1));
    });
    Frames(1);
    EXPECT_FALSE(Res().IsRegistered("resources:///Texts/Hello"));
    EXPECT_TRUE(Res().IsRegistered("resources:///UI/LoadingView")) << "Temp(1) lives through its frame";
    Frames(1);
    EXPECT_FALSE(Res().IsRegistered("resources:///UI/LoadingView")) << "and goes after it";
    ASSERT_NE(Res().Load<TextAsset>("resources:///UI/LoadingView", ResUsage::Temp(2)), nullptr);
    EXPECT_TRUE(Res().IsRegistered("resources:///UI/LoadingView")) << "a later load registers anew";
}

TEST_F(Resources, BadUrisFailWithTheirMessagesAndRegisterNothing) {
    struct Case {
        const char* uri;
        const char* message;
    };
    // The first four do not parse: no scheme, empty text, a space in the scheme, a broken escape.
    // The last two parse but name an unknown scheme, which the message gives in lower case.
    const Case cases[] = {
        {"UI/LoadingView", "Invalid uri 'UI/LoadingView'"},
        {"", "Invalid uri ''"},
        {"res ources:///x", "Invalid uri 'res ources:///x'"},
        {"resources:///bad%zzescape", "Invalid uri 'resources:///bad%zzescape'"},
        {"Assets:///UI/LoadingView", "Invalid scheme 'assets'"},
        {"HTTPS://example.org/x", "Invalid scheme 'https'"},
    };
    for (const Case& c : cases) {
        try {
            (void)Res().Load<TextAsset>(c.uri, ResUsage::Temp(0));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.uri;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // No frame has run, so a handle registered by a failed call would still be counted.
    EXPECT_EQ(Res().HandleCount(), 0u);
    EXPECT_NE(Res().Load<TextAsset>("RESOURCES:///Texts/Hello", ResUsage::Temp(0)), nullptr)
        << "the scheme is read without regard to case";
}

TEST_F(Resources, LocationsDropTheHostQueryAndFragment) {
    struct Case {
        const char* uri;
        const char* location;
    };
    // With two slashes the UI part is read as the host and dropped, leaving LoadingView; with
    // three the host is empty and the path stays whole. An escaped space and a plain one give the
    // same location.
    const Case cases[] = {
        {"resources:///UI/LoadingView", "UI/LoadingView"},
        {"resources://UI/LoadingView", "LoadingView"},
        {"resources:///Anomalies/Electrode%20Core%20Summary", "Anomalies/Electrode Core Summary"},
        {"resources:///Anomalies/Electrode Core Summary?x=1#top", "Anomalies/Electrode Core Summary"},
        {"addressable:Songs/Intro", "Songs/Intro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quenta::ResUri::Parse(c.uri)->Location(), c.location) << c.uri;
}

TEST_F(Resources, AMissingAssetOrAnotherTypeGivesNothing) {
    EXPECT_EQ(Res().Load<TextAsset>("resources:///Texts/Missing", ResUsage::Temp(1)), nullptr);
    // Finding no asset does not undo the registration: the handle stays until its usage ends.
    EXPECT_TRUE(Res().IsRegistered("resources:///Texts/Missing"));
    auto text = Res().Load<TextAsset>("resources:///Texts/Hello", ResUsage::Temp(1));
    ASSERT_NE(text, nullptr);
    // The handle already holds a TextAsset. Asking for another type yields null and must not
    // replace or reload what is there.
    EXPECT_EQ(Res().Load<Engine::BinaryAsset>("resources:///Texts/Hello", ResUsage::Temp(1)), nullptr);
    EXPECT_EQ(Res().Load<TextAsset>("resources:///Texts/Hello", ResUsage::Temp(1)), text)
        << "the first asset stays";
}

TEST_F(Resources, ObjectTemplatesAndAddressableContentLoadByScheme) {
    // There is no file for this path; the resources scheme finds the template registered in code.
    // An instance takes the last part of the path as its name.
    Engine::Templates::Register("UI/Panel", [](Engine::GameObject&) {});
    auto panel = Res().Load<Quenta::ObjectTemplate>("resources:///UI/Panel", ResUsage::Temp(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Path(), "UI/Panel");
    EXPECT_EQ(panel->Instantiate()->Name(), "Panel");
    auto intro = Res().Load<TextAsset>("addressable:///Songs/Intro", ResUsage::Temp(0));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Text(), "intro");
    Frames(1);
    EXPECT_EQ(Res().HandleCount(), 0u);
    EXPECT_TRUE(Engine::Templates::Exists("UI/Panel")) << "forgotten, not unloaded";
}

TEST_F(Resources, OverlappingAsyncLoadsShareOneLoadAndALoadedUriCompletesAtOnce) {
    auto a = Res().LoadAsync<TextAsset>("manual:///Tracks/A", ResUsage::Temp(5));
    auto b = Res().LoadAsync<TextAsset>("manual:///Tracks/A", ResUsage::Temp(5));
    EXPECT_EQ(Manual().loads, 1);
    auto asset = std::make_shared<TextAsset>("A", "a");
    // Completes both waiting tasks on the spot; no frame runs before they are checked.
    Manual().pending[0].SetResult(asset);
    ASSERT_TRUE(a.IsCompleted());
    ASSERT_TRUE(b.IsCompleted());
    EXPECT_EQ(a.GetResult(), asset);
    EXPECT_EQ(b.GetResult(), asset);
    // A time-out of 0 does no harm once the asset is loaded, because the finished load is looked
    // at first. The same time-out on a pending load makes the task fail.
    auto c = Res().LoadAsync<TextAsset>("manual:///Tracks/A", ResUsage::Temp(5), 0);
    ASSERT_TRUE(c.IsCompleted());
    EXPECT_EQ(c.GetResult(), asset);
    EXPECT_EQ(Manual().loads, 1);
}

TEST_F(Resources, ATimedOutAsyncLoadFailsButTheLoadGoesOnAndStaysHeld) {
    auto manual = ResUsage::Manual();
    // 250 ms are two frames of 125 ms. After one frame the task must still be open, and after
    // three, at 375 ms, it has failed.
    auto late = Res().LoadAsync<TextAsset>("manual:///Tracks/Late", *manual, 250);
    Frames(1);
    EXPECT_FALSE(late.IsCompleted());
    Frames(2);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_THROW(late.GetResult(), Quenta::TimeoutException);
    // Joins the load still running for this URI. Its own usage is spent at once, but the manual
    // one keeps the handle.
    auto zero = Res().LoadAsync<TextAsset>("manual:///Tracks/Late", ResUsage::Temp(0), 0);
    Frames(1);
    EXPECT_TRUE(zero.IsFaulted()) << "a time-out of 0 while the load is pending";
    (void)zero.Exception();
    EXPECT_EQ(Manual().loads, 1) << "not cancelled, not restarted";
    auto asset = std::make_shared<TextAsset>("Late", "late");
    // The load outlives the callers that gave up on it, and its late result is still stored in the
    // handle.
    Manual().pending[0].SetResult(asset);
    Frames(5);
    ASSERT_TRUE(Res().IsRegistered("manual:///Tracks/Late")) << "held by the manual usage";
    EXPECT_EQ(Res().GetOrRegister("manual:///Tracks/Late")->GetResource<TextAsset>(), asset);
    EXPECT_EQ(Manual().releases, 0);
}

TEST_F(Resources, AFailedAsyncLoadYieldsNothingAndAPendingOneIsNeverReleased) {
    auto failing = Res().LoadAsync<TextAsset>("manual:///Tracks/Broken", ResUsage::Temp(0));
    // Temp(0) is long spent after three frames; what keeps the handle is the load in progress,
    // which the release pass waits for.
    Frames(3);
    EXPECT_TRUE(Res().IsRegistered("manual:///Tracks/Broken")) << "pending: never released";
    // A null result counts as a failed load. The caller gets null, not an exception, and the
    // reason is left in LastLoadError.
    Manual().pending[0].SetResult(nullptr);
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_EQ(failing.GetResult(), nullptr);
    // No frame has run since the load ended, so GetOrRegister finds the old handle. After a
    // release pass it would make a new one without the error text.
    EXPECT_EQ(Res().GetOrRegister("manual:///Tracks/Broken")->LastLoadError,
              "Resource load failed: manual:///Tracks/Broken");
    auto pending = Res().LoadAsync<TextAsset>("manual:///Tracks/Pending", ResUsage::Temp(0), 100000);
    Res().Load<TextAsset>("manual:///Tracks/Sync", ResUsage::Temp(0));
    Res().ReleaseAllResources();
    EXPECT_EQ(Res().HandleCount(), 0u);
    // The two are Broken and Sync. The pending handle is removed from the manager, but its handler
    // gets no Release call while the load is running.
    EXPECT_EQ(Manual().releases, 2) << "the pending handle was dropped without release";
    // Index 1 is the second asynchronous load, as Sync went through Load. Its task still completes
    // although the manager has dropped the handle.
    Manual().pending[1].SetResult(std::make_shared<TextAsset>("P", "p"));
    EXPECT_TRUE(pending.IsCompleted());
}

TEST_F(Resources, BuiltInAsyncLoadsCompleteInALaterFrame) {
    auto hello = Res().LoadAsync<TextAsset>("resources:///Texts/Hello", ResUsage::Temp(1));
    ASSERT_TRUE(Settle([&] { return hello.IsCompleted(); }));
    ASSERT_NE(hello.GetResult(), nullptr);
    EXPECT_EQ(hello.GetResult()->Text(), "hello");
    // Settle runs frames, and a temporary usage could end during them. The manual one keeps the
    // handle so that its error can be read afterwards.
    auto keep = ResUsage::Manual();
    auto missing = Res().LoadAsync<TextAsset>("addressable:///Songs/Missing", *keep);
    ASSERT_TRUE(Settle([&] { return missing.IsCompleted(); }));
    EXPECT_EQ(missing.GetResult(), nullptr);
    EXPECT_EQ(Res().GetOrRegister("addressable:///Songs/Missing")->LastLoadError, "Resource load failed");
}

TEST_F(Resources, LoadsFromEightThreadsShareOneHandleAndOneLoadPerUri) {
    Res(); // the manager is made on the main thread
    auto usage = ResUsage::Manual();
    std::vector<std::thread> workers;
    // Sized before the threads start and not resized later, so each thread appends to an inner
    // vector of its own without a lock.
    std::vector<std::vector<std::shared_ptr<TextAsset>>> seen(8);
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&, t] {
            // i % 20 walks through 20 URIs ten times, so the eight threads make 1600 calls that
            // must end in 20 handles and 20 loads.
            for (int i = 0; i < 200; ++i)
                seen[static_cast<std::size_t>(t)].push_back(
                    Res().Load<TextAsset>("manual:///Shared/" + std::to_string(i % 20), *usage));
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(Res().HandleCount(), 20u);
    EXPECT_EQ(Manual().syncLoads.load(), 20);
    for (int t = 1; t < 8; ++t)
        EXPECT_EQ(seen[static_cast<std::size_t>(t)], seen[0]) << "every thread got the same objects";
}

TEST_F(Resources, LoadsFromWorkersWhileFramesReleaseIdleHandles) {
    // Four workers load URIs their one-frame usages leave idle at once, while the main thread
    // runs frames whose release pass gives idle handles back: every load gets its asset, and no
    // handler is asked to load after it was released.
    Res();
    std::atomic<bool> stop{false};
    std::atomic<int> empty{0}, done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; !stop.load(); ++i) {
                // Seven URIs with a shifted start make the workers meet on the same handles.
                // Temp(0) is spent at once, so a handle can be up for release just as another
                // thread asks for it.
                if (!Res().Load<TextAsset>("manual:///Busy/" + std::to_string((i + t) % 7), ResUsage::Temp(0)))
                    ++empty;
                ++done;
            }
        });
    // The result is kept and checked after the joins: leaving the test with threads still running
    // would end the process, as a joinable std::thread calls terminate when destroyed.
    const bool enough = Engine::Application::RunUntil([&] { return done.load() >= 20000; }, 20000);
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(enough) << done.load();
    EXPECT_EQ(empty.load(), 0);
    EXPECT_EQ(Manual().loadsAfterRelease.load(), 0);
    // Without any release during the run, the checks above would hold without testing the race.
    EXPECT_GT(Manual().releases, 0) << "the pass did release idle handles meanwhile";
    Frames(2);
    EXPECT_EQ(Res().HandleCount(), 0u);
}

TEST_F(Resources, AnAsyncLoadThatCompletesAtOnceIsNotLeftPending) {
    Engine::Templates::Register("UI/Quick", [](Engine::GameObject&) {});
    // The template is found on the spot, so the task is complete before LoadAsync returns and no
    // frame is needed.
    auto quick = Res().LoadAsync<Quenta::ObjectTemplate>("resources:///UI/Quick", ResUsage::Temp(0));
    ASSERT_TRUE(quick.IsCompleted());
    ASSERT_NE(quick.GetResult(), nullptr);
    // A Loading flag left set would keep the handle forever, since the release pass passes over
    // loads in progress.
    EXPECT_FALSE(Res().GetOrRegister("resources:///UI/Quick")->Loading());
    Frames(1);
    EXPECT_FALSE(Res().IsRegistered("resources:///UI/Quick")) << "released like any idle handle";
}

// ---- usage detectors ----

class Detectors : public QuentaTest::EngineFixture {};

TEST_F(Detectors, TemporaryUsagesCountFramesFromTheirMaking) {
    Frames(1);
    struct Case {
        int frames;
        bool thisFrame, nextFrame;
    };
    // Temp(n) covers n frames, the one it was made in included. Temp(1) is in use now but not in
    // the next frame, and Temp(0) is not in use even now.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        auto d = ResUsage::Temp(c.frames);
        EXPECT_EQ(d.IsUsing(), c.thisFrame) << c.frames;
        Frames(1);
        EXPECT_EQ(d.IsUsing(), c.nextFrame) << c.frames;
    }
    Quenta::TransientAfterReadyUD bad;
    // The argument travels in a std::any, and a double is refused as a number of frames.
    EXPECT_THROW(bad.Initialize(std::any(2.5)), std::invalid_argument);
}

TEST_F(Detectors, SceneUsagesAreTakenInOncePerSceneVersion) {
    Engine::SceneManager::RegisterScene("One", [](Engine::Scene) {});
    auto compose = std::make_shared<Quenta::ComposeUD>();
    // The version keeps counting between tests, so it is compared with this starting value and not
    // with a fixed number.
    const std::uint32_t start = Quenta::SceneUD::CurrentSceneVersion();
    compose->CombineDetector(ResUsage::Scene());
    compose->CombineDetector(ResUsage::Scene());
    // Both usages carry the same scene version, so the second adds nothing to the list.
    EXPECT_EQ(compose->GetDetectors().size(), 1u);
    EXPECT_TRUE(compose->IsUsing());
    // Loading the same scene again counts as a change too: three loads raise the version by 3.
    for (int i = 0; i < 3; ++i)
        Engine::SceneManager::LoadScene("One");
    EXPECT_FALSE(compose->IsUsing());
    auto later = ResUsage::Scene();
    EXPECT_EQ(later.GetSceneVersion(), start + 3);
    // The spent usage is overwritten by the new one, so the list does not grow with every scene
    // change.
    compose->CombineDetector(later);
    EXPECT_EQ(compose->GetDetectors().size(), 1u) << "took the spent slot";
    EXPECT_TRUE(compose->IsUsing());
}

TEST_F(Detectors, ASpentFrontMemberIsSkippedAndItsSlotReused) {
    auto compose = std::make_shared<Quenta::ComposeUD>();
    EXPECT_FALSE(compose->IsUsing()) << "empty";
    auto released = ResUsage::Manual();
    compose->CombineDetector(*released);
    compose->CombineDetector(ResUsage::Scene());
    released->Release();
    // A second release must have no effect.
    released->Release();
    EXPECT_TRUE(compose->IsUsing());
    // The index was moved by the IsUsing call just before, which stepped over the released front
    // member. Without that call it would not show 1 yet.
    EXPECT_EQ(compose->StartIndex(), 1);
    auto next = ResUsage::Manual();
    compose->CombineDetector(*next);
    // The new usage goes into the free slot at the front, so the search has to start from 0 again.
    EXPECT_EQ(compose->StartIndex(), 0);
    EXPECT_EQ(compose->GetDetectors()[0].get(), next.get()) << "shared, not copied";
    // A released manual usage can be put back to use by initialising it again.
    released->Initialize({});
    EXPECT_TRUE(released->IsUsing());
}

TEST_F(Detectors, AnObjectUsageEndsWithItsObjectAndIsTakenInOnce) {
    Engine::GameObject* owner = Engine::GameObject::Create("owner");
    auto compose = std::make_shared<Quenta::ComposeUD>();
    compose->CombineDetector(ResUsage::AsResUser(owner));
    // A second usage for the same owner is recognised and left out, so repeated loads by one
    // object do not lengthen the list.
    compose->CombineDetector(ResUsage::AsResUser(owner));
    EXPECT_EQ(compose->GetDetectors().size(), 1u);
    EXPECT_TRUE(compose->IsUsing());
    Engine::Object::Destroy(owner);
    // Destroy takes effect with the frame, so one has to run before the usage can end.
    Frames(1);
    EXPECT_FALSE(compose->IsUsing());
    EXPECT_THROW(ResUsage::AsResUser(nullptr), std::invalid_argument);
    // Combining two plain usages gives a new ComposeUD with both in it. It shares ownership of the
    // manual one, which would otherwise vanish with the temporary pointer.
    auto pair = ResUsage::Temp(1).CombineDetector(*ResUsage::Manual());
    EXPECT_EQ(std::dynamic_pointer_cast<Quenta::ComposeUD>(pair)->GetDetectors().size(), 2u);
}

} // namespace
