// Generated accessor lookups: exact keys, cached misses, and the descriptions behind a miss.
#include "src/Tweska/CodeGen/CommonMembers.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/CodeGen/RuntimeBridge.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"
#include "tests/src/Tweska/TweskaFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

#include <string>
#include <typeindex>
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

// The type half of a key is the compile-time template argument, never the dynamic type of an
// object: these lookups take no object at all, only types and a name.
TEST(GeneratedAccessors, KeysAreTheExactTypeAndTheCaseSensitiveName) {
    GeneratedAccessors::Getter<TestCanvasGroup, float> alpha = nullptr;
    // The extra parentheses keep the comma in the template argument list from splitting the
    // macro's arguments; the lookups below need them for the same reason.
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<TestCanvasGroup, float>("Alpha", alpha)));
    EXPECT_NE(alpha, nullptr);
    // The out parameter still holds the pointer from the hit above, so the null check after this
    // miss shows that a failed lookup clears it. A caller can't keep an older accessor by reusing
    // the variable.
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<TestCanvasGroup, float>("alpha", alpha)));
    EXPECT_EQ(alpha, nullptr);
    // Inheriting from TestCanvasGroup gives no fallback: the key is built from DerivedCanvasGroup
    // itself, and no row is registered under that type.
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> derived = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Alpha", derived)));
    // The engine's transforms: each type has rows of its own.
    GeneratedAccessors::Getter<Engine::Transform, Engine::Vector3> position = nullptr;
    GeneratedAccessors::Getter<Engine::RectTransform, Engine::Vector3> rectPosition = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<Engine::Transform, Engine::Vector3>("LocalPosition", position)));
    EXPECT_TRUE(
        (RuntimeBridge::TryGetGetter<Engine::RectTransform, Engine::Vector3>("LocalPosition", rectPosition)));
    // Getters and setters sit in separate tables, so finding one says nothing about the other.
    // This test probes one direction per member; the table test below checks both.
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

// Every member the program animates has a getter and a setter of its value
// type under the exact type it is animated as.
TEST(GeneratedAccessors, EveryEngineMemberTheProgramAnimatesHasItsPair) {
    using namespace Engine;
    using namespace Common::Components;
    // Owner and value are held as type indexes so that one array can mix unrelated types. The
    // typed lookups need their types at compile time and could not be driven from such a loop.
    struct Row {
        std::type_index owner;
        const char* member;
        std::type_index value;
    };
    // The list is kept by hand, so a newly animated member is covered only once it has a row here.
    // Members that RectTransform inherits from Transform, such as LocalPosition, appear under
    // both, because a lookup never climbs to the base type.
    const Row rows[] = {
        {typeid(Camera), "FieldOfView", typeid(float)},
        {typeid(CirclePositionAdapter), "Angle", typeid(float)},
        {typeid(CirclePositionAdapter), "Radius", typeid(float)},
        {typeid(CirclePositionAdapter), "Offset", typeid(Vector2)},
        {typeid(TweskaImageMaterialHelper), "Color", typeid(Color)},
        {typeid(TweskaVisibleHelper), "Visible", typeid(bool)},
        {typeid(Vector3Adapter), "Value", typeid(Vector3)},
        {typeid(TranslucentImage), "Color", typeid(Color)},
        {typeid(Label), "Color", typeid(Color)},
        {typeid(Label), "CharacterSpacing", typeid(float)},
        {typeid(Label), "WordSpacing", typeid(float)},
        {typeid(Label), "LineSpacing", typeid(float)},
        {typeid(Label), "FontSize", typeid(float)},
        {typeid(Label), "Alpha", typeid(float)},
        {typeid(Label), "Margin", typeid(Vector4)},
        {typeid(Label), "Text", typeid(std::string)},
        {typeid(Transform), "Position", typeid(Vector3)},
        {typeid(Transform), "LocalPosition", typeid(Vector3)},
        {typeid(Transform), "LocalScale", typeid(Vector3)},
        {typeid(Transform), "EulerAngles", typeid(Vector3)},
        {typeid(Transform), "LocalEulerAngles", typeid(Vector3)},
        {typeid(RectTransform), "AnchoredPosition", typeid(Vector2)},
        {typeid(RectTransform), "SizeDelta", typeid(Vector2)},
        {typeid(RectTransform), "AnchorMin", typeid(Vector2)},
        {typeid(RectTransform), "AnchorMax", typeid(Vector2)},
        {typeid(RectTransform), "Pivot", typeid(Vector2)},
        {typeid(RectTransform), "Position", typeid(Vector3)},
        {typeid(RectTransform), "LocalPosition", typeid(Vector3)},
        {typeid(RectTransform), "LocalScale", typeid(Vector3)},
        {typeid(RectTransform), "EulerAngles", typeid(Vector3)},
        {typeid(RectTransform), "LocalEulerAngles", typeid(Vector3)},
        {typeid(RectTransform), "AnchoredPosition3D", typeid(Vector3)},
        {typeid(SpriteRenderer), "Size", typeid(Vector2)},
        {typeid(SpriteRenderer), "Color", typeid(Color)},
        {typeid(SpriteRenderer), "SortingOrder", typeid(int)},
        {typeid(CanvasGroup), "Alpha", typeid(float)},
        {typeid(Graphic), "Color", typeid(Color)},
        {typeid(Image), "Color", typeid(Color)},
        {typeid(Image), "FillAmount", typeid(float)},
        {typeid(LayoutElement), "FlexibleWidth", typeid(float)},
        {typeid(LayoutElement), "FlexibleHeight", typeid(float)},
        {typeid(LayoutElement), "MinWidth", typeid(float)},
        {typeid(LayoutElement), "MinHeight", typeid(float)},
        {typeid(LayoutElement), "PreferredWidth", typeid(float)},
        {typeid(LayoutElement), "PreferredHeight", typeid(float)},
        {typeid(HorizontalLayoutGroup), "Spacing", typeid(float)},
        {typeid(VerticalLayoutGroup), "Spacing", typeid(float)},
        {typeid(Outline), "EffectColor", typeid(Color)},
        {typeid(Outline), "EffectDistance", typeid(Vector2)},
        {typeid(ScrollRect), "HorizontalNormalizedPosition", typeid(float)},
        {typeid(ScrollRect), "VerticalNormalizedPosition", typeid(float)},
        {typeid(Slider), "Value", typeid(float)},
        {typeid(Material), "MainColor", typeid(Color)},
    };
    for (const Row& row : rows) {
        for (const AccessorTable table : {AccessorTable::Getters, AccessorTable::Setters}) {
            // Names the row and the table in a failure message, for example a type name followed
            // by ".Angle setter". Without it, a failure in the loop would not tell which row it
            // belongs to.
            SCOPED_TRACE(std::string(row.owner.name()) + "." + row.member +
                         (table == AccessorTable::Getters ? " getter" : " setter"));
            // Find takes runtime type indexes and returns the stored entry itself, which exposes
            // the value type as well as the function.
            const auto* entry = GeneratedAccessors::Find(table, row.owner, row.member);
            // Fatal, because the next lines dereference the entry. It also ends the whole test, so
            // rows after the first absent one are not checked in that run.
            ASSERT_NE(entry, nullptr);
            // An entry alone proves little: a remembered miss is also an entry, one whose function
            // is null.
            EXPECT_NE(entry->Function, nullptr);
            // The type must match exactly, since a typed lookup that asks for a different value
            // type throws instead of converting.
            EXPECT_EQ(entry->ValueType, row.value);
        }
    }
}

// The UI members reach the components' own setters, with their side effects.
using EngineAccessors = TweskaTest::TweskaFixture;

TEST_F(EngineAccessors, UIAccessorsWriteThroughTheComponentsSetters) {
    auto* group = Engine::GameObject::Create("group")->AddComponent<Engine::CanvasGroup>();
    GeneratedAccessors::Setter<Engine::CanvasGroup, float> setAlpha = nullptr;
    // Fatal, because the setter is called right after and would otherwise be a null function
    // pointer.
    ASSERT_TRUE((RuntimeBridge::TryGetSetter<Engine::CanvasGroup, float>("Alpha", setAlpha)));
    setAlpha(*group, 0.25f);
    EXPECT_EQ(group->Alpha(), 0.25f);
    // Under the image the colour row is the image's own; under a subclass it misses.
    auto* image = Engine::GameObject::Create("image")->AddComponent<Engine::Image>();
    GeneratedAccessors::Setter<Engine::Image, Engine::Color> setColor = nullptr;
    ASSERT_TRUE((RuntimeBridge::TryGetSetter<Engine::Image, Engine::Color>("Color", setColor)));
    // Four different components make a mix-up visible: green is read back as 0.25 from the colour,
    // and the fourth component as 0.75 through Alpha.
    setColor(*image, Engine::Color{0.5f, 0.25f, 1.0f, 0.75f});
    EXPECT_EQ(image->Color().g, 0.25f);
    EXPECT_EQ(image->Alpha(), 0.75f);
    // TranslucentImage is found because it has a colour row of its own in the list above, not
    // through another image type. RawImage has none and misses.
    GeneratedAccessors::Getter<Engine::TranslucentImage, Engine::Color> translucent = nullptr;
    EXPECT_TRUE((RuntimeBridge::TryGetGetter<Engine::TranslucentImage, Engine::Color>("Color", translucent)));
    GeneratedAccessors::Getter<Engine::RawImage, Engine::Color> raw = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<Engine::RawImage, Engine::Color>("Color", raw)));
}

// The tables are static and shared by all tests in the process, so the counts are compared with
// sizes taken at the start rather than with fixed numbers. The name looked up must not have been
// asked for under this type before, or the first lookup would add nothing.
TEST(GeneratedAccessors, AMissIsRememberedOnceAndApartForGettersAndSetters) {
    const std::size_t getters = GeneratedAccessors::Size(AccessorTable::Getters);
    const std::size_t setters = GeneratedAccessors::Size(AccessorTable::Setters);
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> getter = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Missing", getter)));
    const auto* entry =
        GeneratedAccessors::Find(AccessorTable::Getters, typeid(DerivedCanvasGroup), "Missing");
    ASSERT_NE(entry, nullptr);
    // A null function is how a remembered miss is told apart from a usable accessor.
    EXPECT_EQ(entry->Function, nullptr);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Getters), getters + 1);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Setters), setters);
    // The second lookup meets the entry left by the first: it still reports a miss, but the size
    // stays at one above the start.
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
    // Plants the cached miss before the sizes are taken, so that the entry it adds is already
    // counted in them.
    GeneratedAccessors::Getter<DerivedCanvasGroup, float> missed = nullptr;
    EXPECT_FALSE((RuntimeBridge::TryGetGetter<DerivedCanvasGroup, float>("Cached", missed)));
    const std::size_t getters = GeneratedAccessors::Size(AccessorTable::Getters);
    const std::size_t setters = GeneratedAccessors::Size(AccessorTable::Setters);
    const auto* alpha = GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "Alpha");
    ASSERT_NE(alpha, nullptr);
    // Copies the function pointer, so the later comparison is against the value from before the
    // failed registrations.
    const auto alphaGetter = alpha->Function;

    EXPECT_THROW((GeneratedAccessors::Register<TestCanvasGroup, float>("Alpha", &Stand::Get, &Stand::Set)),
                 std::logic_error);
    // Passing no getter does not get round the check: the call is refused as well.
    EXPECT_THROW((GeneratedAccessors::Register<TestCanvasGroup, float>("Alpha", nullptr, &Stand::Set)),
                 std::logic_error);
    // A cached miss occupies its key just like a real accessor. Registration therefore has to come
    // before the first lookup of that member, or it throws.
    EXPECT_THROW((GeneratedAccessors::Register<DerivedCanvasGroup, float>(
                     "Cached", [](DerivedCanvasGroup&) { return 0.0f; }, nullptr)),
                 std::logic_error);
    EXPECT_EQ(GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "Alpha")->Function,
              alphaGetter);
    EXPECT_EQ(GeneratedAccessors::Find(AccessorTable::Getters, typeid(DerivedCanvasGroup), "Cached")->Function,
              nullptr);
    // Unchanged sizes show that none of the three refused calls left half of its pair behind in
    // either map.
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Getters), getters);
    EXPECT_EQ(GeneratedAccessors::Size(AccessorTable::Setters), setters);
}

TEST(GeneratedAccessors, AskingWithAnotherValueTypeIsACastError) {
    GeneratedAccessors::Getter<TestCanvasGroup, double> wrong = nullptr;
    // The value type is not part of the key, so the float entry is found and its type then
    // compared. The mismatch throws instead of returning false, so it can't pass for a missing
    // accessor and does not lead to the fallback through the description.
    EXPECT_THROW((RuntimeBridge::TryGetGetter<TestCanvasGroup, double>("Alpha", wrong)), std::bad_cast);
}

class MemberAccess : public TweskaTest::TweskaFixture {};

TEST_F(MemberAccess, AMemberWithoutGeneratedAccessorsWorksThroughItsDescription) {
    auto* group = Make<TestCanvasGroup>();
    Core::VexInstantAnimator animator;
    Core::RuntimeAnimationPart<TestCanvasGroup, float> part(
        group, animator, Core::VexAnimation::SimplePart<float>(1.0f, 0.0f, 1.0f),
        TestMembers::BlocksRaycasts);
    // The part runs from 1 to 0, so a quarter of the way gives 1 + (0 - 1) * 0.25 = 0.75.
    part.Apply(0.25f);
    EXPECT_EQ(group->blocksRaycasts, 0.75f);
    // The miss is cached in both maps.
    const auto* getter =
        GeneratedAccessors::Find(AccessorTable::Getters, typeid(TestCanvasGroup), "blocksRaycasts");
    const auto* setter =
        GeneratedAccessors::Find(AccessorTable::Setters, typeid(TestCanvasGroup), "blocksRaycasts");
    // Both entries must exist before their functions are read. Applying the part looked for a
    // getter and a setter, and each miss left its own null entry.
    ASSERT_TRUE(getter && setter);
    EXPECT_EQ(getter->Function, nullptr);
    EXPECT_EQ(setter->Function, nullptr);
}

TEST_F(MemberAccess, AGeneratedSetterIsUsedEvenWithoutAGeneratedGetter) {
    auto* label = Make<TestLabel>();
    label->SetSpacing(4);
    Core::VexInstantAnimator animator;
    // No start value is given, so it is read from the label, which has to hold 4 before the part
    // is applied.
    Core::RuntimeAnimationPart<TestLabel, float> part(
        label, animator, Core::VexAnimation::SimplePartTo<float>(8.0f, 1.0f), TestMembers::Spacing);
    part.Apply(0.5f);
    // Halfway from 4 to 8 is 4 + (8 - 4) * 0.5 = 6, which also shows that the start was read
    // correctly without a generated getter.
    EXPECT_EQ(label->Spacing(), 6.0f);
    // Tells the two write paths apart: the value alone would be 6 either way, but the counter
    // shows exactly one write through the generated setter. The SetSpacing call above does not
    // count.
    EXPECT_EQ(label->generatedSpacingWrites, 1);
}

TEST_F(MemberAccess, AMemberThatIsNeitherFieldNorPropertyFailsWhenFirstRead) {
    auto* group = Make<TestCanvasGroup>();
    Core::VexInstantAnimator animator;
    const auto other = CodeGen::MemberInfo<TestCanvasGroup, float>::Other("Fade");
    // Building the part with such a member must succeed. It stands outside the throw check, so an
    // exception from the constructor would fail the test.
    Core::RuntimeAnimationPart<TestCanvasGroup, float> part(
        group, animator, Core::VexAnimation::SimplePart<float>(0.0f, 1.0f, 1.0f), other);
    EXPECT_THROW(part.Apply(0.5f), Utils::VexUnsupportedMemberTypeException);
    // The failure is both thrown and reported as an error. The list must be checked first, because
    // calling back() on an empty one is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "TweskaTarget member 'Fade' isn't a field or property.");
}

} // namespace
