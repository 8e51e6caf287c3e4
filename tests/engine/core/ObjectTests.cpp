// Object identity, destroy listeners and weak references.
#include "EngineFixture.h"

#include "engine/core/GameObject.h"

#include <vector>

using namespace Engine;

namespace {

using ObjectTest = EngineTest::EngineFixture;

TEST_F(ObjectTest, RemovedDestroyListenersNeverRunAndTheOthersRunOnce) {
    auto* go = GameObject::Create("Target");
    std::vector<int> fired;
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(go->AddDestroyListener([&fired, i] { fired.push_back(i); }));
    // Remove every listener but each tenth, in an order that forces compaction midway.
    for (int i = 99; i >= 0; --i)
        if (i % 10 != 0)
            go->RemoveDestroyListener(ids[static_cast<std::size_t>(i)]);
    go->RemoveDestroyListener(ids[1]); // twice: ignored
    go->RemoveDestroyListener(12345);  // unknown: ignored
    Object::DestroyImmediate(go);
    EXPECT_EQ(fired, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST_F(ObjectTest, RefsReadDestroyedObjectsAsGone) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref = go;
    Ref<Object> base = ref;
    EXPECT_TRUE(ref && base.IsAlive());
    Object::Destroy(go);
    EXPECT_TRUE(ref.IsAlive()) << "destroy takes effect at the end of the frame";
    Application::Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(base.Get(), nullptr);
    EXPECT_TRUE(ref.IsSet());
}

// A component that counts its destruction, to see when an object's memory is given back.
struct Counted : Component {
    static inline int destroyed = 0;
    ~Counted() override { ++destroyed; }
};

TEST_F(ObjectTest, AnObjectDestroyedAtOnceIsFreedAtTheFrameEndEvenAfterALookup) {
    Counted::destroyed = 0;
    auto* go = GameObject::Create("Freed");
    go->AddComponent<Counted>();
    Object::DestroyImmediate(go);
    // A lookup between the destruction and the frame end must not make the registry forget it.
    EXPECT_EQ(GameObject::Find("Freed"), nullptr);
    Application::Step();
    EXPECT_EQ(Counted::destroyed, 1);
}

} // namespace
