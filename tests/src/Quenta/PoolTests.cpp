// Object pools: registration, hand-out and return, auto-return, the guard's keep formula and
// shrinking, scene pools.
#include "src/Quenta/Pooling/ObjectPool.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

using Quenta::ObjectPool;
using Quenta::PooledEntity;
using Quenta::PoolGuard;
using Quenta::PoolLifeCyclePolicy;

// The enumerators serve as pool ids. Ring is not registered by any test and stands for the unknown
// id.
enum class Effect { Spark, Ring, Bare, Timed, Scene };

class Marker : public Engine::Component {};

class Pools : public QuentaTest::EngineFixture {
protected:
    // The base call comes first because it initialises the engine. Templates are registered again
    // for every test since the base TearDown clears them.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Templates::Register("Tests/Spark", [](Engine::GameObject& root) {
            auto* poolable = root.AddComponent<Quenta::PoolableObject>();
            poolable->MainComponent = root.AddComponent<Marker>();
            // Lists the Marker alone. What is listed here decides what GetComponent on the pooled
            // entity can find.
            poolable->Components = {poolable->MainComponent};
        });
        Engine::Templates::Register("Tests/Timed", [](Engine::GameObject& root) {
            root.AddComponent<Quenta::PoolableObject>()->AutoReturnTimeOut = 2;
        });
        // Has no PoolableObject, which makes the template unfit for a pool.
        Engine::Templates::Register("Tests/Bare", [](Engine::GameObject&) {});
        Engine::SceneManager::RegisterScene("One", [](Engine::Scene) {});
        Engine::SceneManager::RegisterScene("Two", [](Engine::Scene) {});
    }
    // Fixed steps of 0.02 s: the guard samples every 50 of them.
    static void Seconds(int seconds) { Frames(seconds * 8); }
};

// The rows follow keep = minimum + max(period / 10 - current, 0) - max(idleTick - 10, 0). With
// minimum 2, current 1 and period 35 that is 2 + (3 - 1) - 0 = 4.
TEST(PoolGuardKeep, TheKeepFormula) {
    struct Case {
        std::uint32_t minimum, current, period, idleTick;
        // Signed, because a long idle time takes it below zero: 30 - (45 - 10) = -5.
        std::int64_t keep;
    };
    const Case cases[] = {
        {30, 0, 0, 0, 30},    // idle, window empty, just began
        {30, 40, 400, 0, 30}, // busy and steady: the minimum
        {30, 0, 400, 0, 70},  // stopped: the 10-second average is kept
        {30, 0, 200, 0, 50},  // half the window still busy
        {30, 0, 0, 10, 30},   // ten idle samples: still the minimum
        {30, 0, 0, 11, 29},   // then one fewer per sample
        {30, 0, 0, 40, 0},    // thirty more: nothing kept
        {30, 0, 0, 45, -5},   // negative: everything idle goes
        {0, 5, 20, 0, 0},     // in use above the average
        {2, 1, 35, 0, 4},     // 35 / 10 = 3 by integer division
    };
    for (const Case& c : cases)
        EXPECT_EQ(PoolGuard::KeepCount(c.minimum, c.current, c.period, c.idleTick), c.keep)
            << c.minimum << " " << c.current << " " << c.period << " " << c.idleTick;
}

TEST_F(Pools, RequestReturnRequestHandsBackTheSameInstanceAndRunsItsReset) {
    ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 0, PoolLifeCyclePolicy::Eternity);
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    PooledEntity* first = ObjectPool::Request(Effect::Spark, parent->GetTransform());
    EXPECT_FALSE(first->SceneObject->ActiveSelf()) << "the caller activates it";
    EXPECT_EQ(first->Transform->Parent(), parent->GetTransform());
    EXPECT_NE(first->GetMainComponent<Marker>(), nullptr);
    EXPECT_EQ(first->GetComponent<Marker>(), first->GetMainComponent<Marker>());
    // The component does sit on the object, but the template did not list it, so the lookup throws
    // instead of searching the object.
    EXPECT_THROW(first->GetComponent<Quenta::PoolableObject>(), std::out_of_range);
    int resets = 0;
    // Subscribed after the first request, so the count covers the return, the redundant second
    // return and the next request. Together they must run the reset once.
    first->PoolableController->OnReset.Subscribe([&] { ++resets; });
    first->SceneObject->SetActive(true);
    ObjectPool::ReturnToPool(first->SceneObject);
    EXPECT_FALSE(first->SceneObject->ActiveSelf());
    EXPECT_EQ(ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Spark)).GetObjectCount(), 1u);
    // The usage count is already 0 after the first return; a repeated return must not count down
    // again.
    first->PoolableController->ReturnToPool(); // not in use: nothing
    EXPECT_EQ(ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Spark)).CurrentUsage, 0u);
    // No frame has run since the return, so the guard has had no chance to destroy the idle
    // instance although the minimum is 0.
    PooledEntity* again = ObjectPool::Request(Effect::Spark);
    EXPECT_EQ(again, first);
    EXPECT_EQ(resets, 1);
}

TEST_F(Pools, RegistrationRulesAndUnregisteredIds) {
    ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 0, PoolLifeCyclePolicy::Eternity);
    // Repeating a registration with the same template and policy is accepted. The two calls after
    // it change one of these each and are refused.
    EXPECT_NO_THROW(
        ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 0, PoolLifeCyclePolicy::Eternity));
    EXPECT_THROW(
        ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Timed", 0, PoolLifeCyclePolicy::Eternity),
        std::invalid_argument);
    EXPECT_THROW(ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 0,
                                                      PoolLifeCyclePolicy::DestroyOnLoad),
                 std::invalid_argument);
    // The refused calls must leave the first registration as it was.
    EXPECT_EQ(ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Spark)).LifeCyclePolicy(),
              PoolLifeCyclePolicy::Eternity);
    // Bare carries no PoolableObject. The policy is DestroyOnLoad so that a half-finished
    // registration would also show in the list of scene pools.
    EXPECT_THROW(ObjectPool::EnsureTemplateRegistered(Effect::Bare, "Tests/Bare", 0,
                                                      PoolLifeCyclePolicy::DestroyOnLoad),
                 std::logic_error);
    EXPECT_FALSE(ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(Effect::Bare)));
    EXPECT_TRUE(Quenta::ScenePoolGuard::ScenePoolIds().empty()) << "a refused template leaves no trace";
    EXPECT_THROW(ObjectPool::Request(Effect::Ring), std::out_of_range);
    EXPECT_THROW(ObjectPool::ReturnToPool(Engine::GameObject::Create("stranger")), std::out_of_range);
    // Unregistering an unknown id does nothing, whereas requesting from one throws.
    EXPECT_NO_THROW(ObjectPool::UnregisterTemplateAndDestroy(Effect::Ring));
}

TEST_F(Pools, AnInstanceReturnsItselfAfterItsTimeOutOfFixedTime) {
    // A minimum of one keeps the returned instance idle instead of letting the guard destroy it.
    ObjectPool::EnsureTemplateRegistered(Effect::Timed, "Tests/Timed", 1, PoolLifeCyclePolicy::Eternity);
    PooledEntity* entity = ObjectPool::Request(Effect::Timed);
    entity->SceneObject->SetActive(true);
    Frames(15); // 1.875 s, its start frame included
    EXPECT_TRUE(entity->PoolableController->Using());
    // Three more frames bring the total to 2.25 s, past the template's time-out of 2.
    Frames(3);
    EXPECT_FALSE(entity->PoolableController->Using());
}

TEST_F(Pools, UnregisteringDestroysInstancesInUseToo) {
    ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 0, PoolLifeCyclePolicy::Eternity);
    // The Ref can still be asked whether the object lives after it is destroyed, which a plain
    // pointer could not.
    Engine::Ref<Engine::GameObject> used = ObjectPool::Request(Effect::Spark)->SceneObject;
    ObjectPool::UnregisterTemplateAndDestroy(Effect::Spark);
    Frames(1);
    EXPECT_FALSE(used.IsAlive());
    EXPECT_FALSE(ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(Effect::Spark)));
}

// Minimum 30, 40 in use for a while, then none: 30 + the excess of the 10-second average, fading
// over 10 s; from the 11th idle sample on one fewer per second; after 40 idle samples, none.
TEST_F(Pools, TheGuardShrinksAnIdlePoolToItsRecentDemand) {
    ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 30, PoolLifeCyclePolicy::Eternity);
    auto& pool = ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Spark));
    std::vector<PooledEntity*> used;
    // The instances are not activated: usage counts from the request, not from being active.
    for (int i = 0; i < 40; ++i)
        used.push_back(ObjectPool::Request(Effect::Spark));
    // One sample per second means twelve seconds overfill the window of ten. It then holds 10
    // samples of 40, hence 400.
    Seconds(12);
    EXPECT_EQ(pool.PeriodUsage, 400u);
    for (PooledEntity* e : used)
        e->PoolableController->ReturnToPool();
    Frames(1);
    EXPECT_EQ(pool.GetObjectCount(), 40u) << "keep = 30 + 40 - 0";
    // Five samples of 0 have pushed out five of 40, leaving 200 in the window and a keep count of
    // 50.
    Seconds(5);
    EXPECT_EQ(pool.GetObjectCount(), 40u) << "keep = 30 + 200 / 10 is above what exists";
    auto until = [&](std::uint32_t idleTick) {
        // The assertion sits in a lambda, so a failure leaves the lambda and the test itself goes
        // on.
        ASSERT_TRUE(Engine::Application::RunUntil([&] { return pool.IdleTick == idleTick; }, 200));
        Frames(2); // a few fixed steps to destroy the surplus, one per step
    };
    // The first idle sample comes when the last 40 has left the window. Keep drops to 30 and ten
    // instances must go; at one per step of 0.02 s that takes 0.2 s, within the 0.25 s of the two
    // extra frames.
    until(1);
    EXPECT_EQ(pool.PeriodUsage, 0u);
    EXPECT_EQ(pool.GetObjectCount(), 30u);
    until(10);
    EXPECT_EQ(pool.GetObjectCount(), 30u) << "ten idle samples keep the minimum";
    // Five samples beyond the tenth: 30 - (15 - 10) = 25.
    until(15);
    EXPECT_EQ(pool.GetObjectCount(), 25u);
    until(40);
    EXPECT_EQ(pool.GetObjectCount(), 0u);
    // Counts instances in use as well as idle ones, so the surplus was destroyed and not merely
    // dropped from the idle list.
    EXPECT_EQ(pool.AllObjects().size(), 0u);
    // Idle on, the keep count goes below 0: the empty pool stays empty (and is not popped).
    until(45);
    EXPECT_EQ(pool.GetObjectCount(), 0u);
}

TEST_F(Pools, ABusySteadyPoolKeepsItsMinimumAndNothingShrinksWhenSwitchedOff) {
    ObjectPool::EnsureTemplateRegistered(Effect::Spark, "Tests/Spark", 2, PoolLifeCyclePolicy::Eternity);
    auto& pool = ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Spark));
    pool.Prepare(6);
    // The switch applies to all pools, not just this one, so it is turned on again below.
    ObjectPool::SetAutoReleaseUnusedObjects(false);
    Seconds(3);
    EXPECT_EQ(pool.GetObjectCount(), 6u);
    // While switched off the guard takes no samples either, so no usage history builds up.
    EXPECT_TRUE(pool.UsageRecords.empty());
    ObjectPool::SetAutoReleaseUnusedObjects(true);
    // One second is enough to destroy the four instances above the minimum of 2.
    Frames(8);
    EXPECT_EQ(pool.GetObjectCount(), 2u);
}

TEST_F(Pools, AScenePoolIsEmptiedAtASceneChangeAndRefillsInTheNextScene) {
    Engine::SceneManager::LoadScene("One");
    ObjectPool::EnsureTemplateRegistered(Effect::Scene, "Tests/Spark", 0, PoolLifeCyclePolicy::DestroyOnLoad);
    PooledEntity* entity = ObjectPool::Request(Effect::Scene);
    entity->PoolableController->ReturnToPool();
    // Kept across the scene change on purpose: the registration and its context survive, only the
    // instances go. The entity pointer must not be used after the load.
    auto& pool = ObjectPool::Context(Quenta::EnumIdentifier::Wrap(Effect::Scene));
    EXPECT_EQ(pool.GetObjectCount(), 1u);
    Engine::SceneManager::LoadScene("Two");
    EXPECT_EQ(pool.GetObjectCount(), 0u);
    EXPECT_EQ(pool.AllObjects().size(), 0u);
    PooledEntity* fresh = ObjectPool::Request(Effect::Scene);
    // The parent of scene pools belongs to the scene and goes with it, so the request has to make
    // a new one in "Two".
    EXPECT_EQ(ObjectPool::ScenePoolParent()->GetGameObject()->GetScene().Name(), "Two");
    EXPECT_EQ(pool.AllObjects().size(), 1u);
    EXPECT_EQ(fresh->SceneObject->GetScene().Name(), "Two");
}

} // namespace
