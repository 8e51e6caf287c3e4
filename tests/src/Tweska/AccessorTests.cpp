// Generated accessor lookups: exact keys, cached misses, and the descriptions behind a miss.
#include "src/Tweska/CodeGen/CommonMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/RuntimeBridge.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include <typeinfo>

namespace {

using namespace Tweska;
using CodeGen::AccessorTable;
using CodeGen::GeneratedAccessors;
using CodeGen::RuntimeBridge;
using TweskaTest::TestCanvasGroup;
using TweskaTest::TestLabel;
using TweskaTest::TestMembers;

// A subclass: accessors of its base are not found under it.
class DerivedCanvasGroup : public TestCanvasGroup {};

TEST(GeneratedAccessors, KeysAreTheExactTypeAndTheCaseSensitiveName) {
    GeneratedAccessors::Getter<TestCanvasGroup, float> alpha = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<TestCanvasGroup, float>("Alpha", alpha)));
    EXPECT_NE(alpha, nullptr);
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<TestCanvasGroup, float>("alpha", alpha)));
    EXPECT_EQ(alpha, nullptr);
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> derived = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Alpha", derived)));
    // The engine's transforms: each type has rows of its own.
    GeneratedAccessors::Getter<Engine::Transform, Engine::Vector3> position = nullptr;
    GeneratedAccessors::Getter<Engine::RectTransform, Engine::Vector3> rectPosition = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<Engine::Transform, Engine::Vector3>("LocalPosition", position)));
    EXPECT_TRUE(
        (RuntimeBridge::TryGetGetter<Engine::RectTransform, Engine::Vector3>("LocalPosition", rectPosition)));
    GeneratedAccessors::Setter<Engine::RectTransform, Engine::Vector2> anchored = nullptr;
    EXPECT_TRUE(
        (RuntimeBridge::TryGetSetter<Engine::RectTransform, Engine::Vector2>("AnchoredPosition", anchored)));
    // The common adapters, so that tweens drive them through the table.
    using Common::Components::CirclePositionAdapter;
    GeneratedAccessors::Setter<CirclePositionAdapter, float> angle = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetSetter<CirclePositionAdapter, float>("Angle", angle)));
    GeneratedAccessors::Getter<Common::Components::Vector3Adapter, Engine::Vector3> value = nullptr;
    EXPECT_TRUE(
        (RuntimeBridge::TryGetGetter<Common::Components::Vector3Adapter, Engine::Vector3>("Value", value)));
    GeneratedAccessors::Setter<Common::Components::TweskaVisibleHelper, bool> visible = nullptr;
    EXPECT_TRUE(
        (RuntimeBridge::TryGetSetter<Common::Components::TweskaVisibleHelper, bool>("Visible", visible)));
    GeneratedAccessors::Getter<Common::Components::TweskaImageMaterialHelper, Engine::Color> color = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<Common::Components::TweskaImageMaterialHelper, Engine::Color>(
        "Color", color)));
}

TEST(GeneratedAccessors, AMissIsRememberedOnceAndApartForGettersAndSetters) {
    const std::size_t getters = GeneratedAccessors::Size(AccessorTable::Getters);
    const std::size_t setters = GeneratedAccessors::Size(AccessorTable::Setters);
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> getter = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Missing", getter)));
    const auto* entry =
        GeneratedAccessors::Find(AccessorTable::Getters, typeid(DerivedCanvasGroup), "Missing");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Function, nullptr);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Getters), getters + 1);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Setters), setters);
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Missing", getter)));
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Getters), getters + 1);
}

// Entries are never replaced: a second registration of a key, generated or a cached miss, throws
// and leaves both maps as they were.
TEST(GeneratedAccessors, ASecondRegistrationOfAKeyIsAnError) {
    struct Stand {
        static float Get(TestCanvasGroup&) { return -1; }
        static void Set(TestCanvasGroup&, const float&) {}
    };
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> missed = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Cached", missed)));
    const std::size_t getters = GeneratedAccessors::Size(AccessorTable::Getters);
    const std::size_t setters = GeneratedAccessors::Size(AccessorTable::Setters);
    const auto* alpha = GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "Alpha");
    ASSERT_NE(alpha, nullptr);
    const auto alphaGetter = alpha->Function;

    EXPECT_THROW((GeneratedAccessors::Register<TestCanvasGroup, float>("Alpha", &Stand::Get, &Stand::Set)),
                 std::logic_error);
    EXPECT_THROW((GeneratedAccessors::Register<TestCanvasGroup, float>("Alpha", nullptr, &Stand::Set)),
                 std::logic_error);
    EXPECT_THROW((GeneratedAccessors::Register<DerivedCanvasGroup, float>(
                     "Cached", [](DerivedCanvasGroup&) { return 0.0f; }, nullptr)),
                 std::logic_error);
    EXPECT_EQ(GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "Alpha")->Function,
              alphaGetter);
    EXPECT_EQ(GeneratedAccessors::Find(AccessorTable::Getters, typeid(DerivedCanvasGroup), "Cached")->Function,
              nullptr);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Getters), getters);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Setters), setters);
}

TEST(GeneratedAccessors, AskingWithAnotherValueTypeIsACastError) {
    GeneratedAccessors::Getter<TestCanvasGroup, double> wrong = nullptr;
    EXPECT_THROW((RuntimeBridge::TryGetGetter<TestCanvasGroup, double>("Alpha", wrong)), std::bad_cast);
}

class MemberAccess : public TweskaTest::TweskaFixture {};

TEST_F(MemberAccess, AMemberWithoutGeneratedAccessorsWorksThroughItsDescription) {
    auto* group = Make<TestCanvasGroup>();
    Core::VexInstantAnimator animator;
    Core::RuntimeAnimationPart<TestCanvasGroup, float> part(
        group, animator, Core::VexAnimation::SimplePart<float>(1.0f, 0.0f, 1.0f),
        TestMembers::BlocksRaycasts);
    part.Apply(0.25f);
    EXPECT_EQ(group->blocksRaycasts, 0.75f);
    // The miss is cached in both maps.
    const auto* getter =
        GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "blocksRaycasts");
    const auto* setter =
        GeneratedAccessors::Find(AccessorTable::Setters, typeid(TestCanvasGroup), "blocksRaycasts");
    ASSERT_TRUE(getter && setter);
    EXPECT_EQ(getter->Function, nullptr);
    EXPECT_EQ(setter->Function, nullptr);
}

TEST_F(MemberAccess, AGeneratedSetterIsUsedEvenWithoutAGeneratedGetter) {
    auto* label = Make<TestLabel>();
    label->SetSpacing(4);
    Core::VexInstantAnimator animator;
    Core::RuntimeAnimationPart<TestLabel, float> part(
        label, animator, Core::VexAnimation::SimplePartTo<float>(8.0f, 1.0f), TestMembers::Spacing);
    part.Apply(0.5f);
    EXPECT_EQ(label->Spacing(), 6.0f);
    EXPECT_EQ(label->generatedSpacingWrites, 1);
}

TEST_F(MemberAccess, AMemberThatIsNeitherFieldNorPropertyFailsWhenFirstRead) {
    auto* group = Make<TestCanvasGroup>();
    Core::VexInstantAnimator animator;
    const auto other = CodeGen::MemberInfo<TestCanvasGroup, float>::Other("Fade");
    Core::RuntimeAnimationPart<TestCanvasGroup, float> part(
        group, animator, Core::VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f), other);
    EXPECT_THROW(part.Apply(0.5f), Utils::VexUnsupportedMemberTypeException);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "TweskaTarget member 'Fade' isn't a field or property.");
}

} // namespace
