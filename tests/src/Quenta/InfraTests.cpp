// Enum identifiers, scene singletons and global singletons.
#include "src/Quenta/Infra/EnumIdentifier.h"
#include "src/Quenta/Infra/SceneSingleton.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

namespace QuentaTest {
// Pear and Green both have the value 1, which tests that the enum type counts in comparisons. The
// jump to 7 leaves numbers such as 3 without a member.
enum class Fruit { Apple, Pear, Plum = 7 };
enum class Colour { Red, Green };
} // namespace QuentaTest

// The members are listed without their values, yet 7 must still map to Plum although it is third
// in the list.
QUENTA_ENUM_NAMES(QuentaTest::Fruit, Apple, Pear, Plum);
QUENTA_ENUM_NAMES(QuentaTest::Colour, Red, Green);

namespace {

using Quenta::EnumIdentifier;
using QuentaTest::Colour;
using QuentaTest::Fruit;

TEST(EnumIdentifierTest, EqualityIsTypeAndValueWhateverTheCachedName) {
    const EnumIdentifier pear = EnumIdentifier::Wrap(Fruit::Pear);
    EnumIdentifier pearAgain = EnumIdentifier::Wrap(Fruit::Pear);
    (void)pearAgain.ToString();
    // ToString has filled the cached name of pearAgain while pear's is still empty, so the two
    // differ in nothing but the cache.
    EXPECT_EQ(pear, pearAgain);
    EXPECT_EQ(pear.GetHashCode(), pearAgain.GetHashCode());
    EXPECT_FALSE(pear.Name().has_value());
    EXPECT_NE(EnumIdentifier::Wrap(Fruit::Pear), EnumIdentifier::Wrap(Colour::Green)) << "same number, other enum";
    EXPECT_EQ(EnumIdentifier::WrapType(typeid(Fruit), 7), EnumIdentifier::Wrap(Fruit::Plum));
}

TEST(EnumIdentifierTest, HashIsTheTypeHashPlus31TimesTheValuePlus16337) {
    // The type hash differs between platforms, so it is computed here and cut to 32 bits. For Plum
    // the rest adds 217 + 16337 = 16554, in unsigned arithmetic so that an overflow wraps.
    const auto typeHash = static_cast<std::uint32_t>(std::hash<std::type_index>{}(typeid(Fruit)));
    EXPECT_EQ(EnumIdentifier::Wrap(Fruit::Plum).GetHashCode(),
              static_cast<std::int32_t>(typeHash + 31u * 7u + 16337u));
}

TEST(EnumIdentifierTest, TextIsTheFullNameAndTheMemberOrNothingAfterTheDot) {
    struct Case {
        EnumIdentifier id;
        const char* text;
    };
    const Case cases[] = {
        {EnumIdentifier::Wrap(Fruit::Apple), "QuentaTest::Fruit.Apple"},
        {EnumIdentifier::Wrap(Fruit::Plum), "QuentaTest::Fruit.Plum"},
        {EnumIdentifier::Wrap(Colour::Green), "QuentaTest::Colour.Green"},
        {EnumIdentifier::WrapType(typeid(Fruit), 3), "QuentaTest::Fruit."},
    };
    for (const Case& c : cases) {
        // Must come before the Name check: the name is empty until ToString has built it, and it
        // is cached in the object that was asked. The loop uses a reference so both calls reach
        // the same object.
        EXPECT_EQ(c.id.ToString(), c.text);
        EXPECT_EQ(c.id.Name(), std::optional<std::string>(c.text)) << "cached in the copy asked";
    }
}

TEST(EnumIdentifierTest, MemberListsDropInitialisers) {
    // The initialiser goes together with the spaces around it, and a comma without a following
    // space still separates.
    EXPECT_EQ(Quenta::EnumNames::SplitMembers("A, B = 2,C"), (std::vector<std::string>{"A", "B", "C"}));
}

class Registered : public Engine::Behaviour {};
// Is not registered under its own type anywhere, so it shows that a lookup goes by the type asked
// for and not by inheritance.
class Derived : public Registered {};

class SingletonTest : public QuentaTest::EngineFixture {};

TEST_F(SingletonTest, ADestroyedEntryFailsUntilReplacedAndALiveOneWarnsWhenReplaced) {
    TestSupport::LogCapture log;
    try {
        Quenta::SceneSingleton::Get<Derived>();
        // Reached if Get returns instead of throwing; FAIL then leaves the test at once.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'Derived' instance is not registered.");
    }
    auto* a = Engine::GameObject::Create("a")->AddComponent<Registered>();
    Quenta::SceneSingleton::Register(a);
    // Takes effect without running a frame, so the entry is already dead at the next check. The
    // entry itself remains, which is why the message below says destroyed and not "not
    // registered".
    Engine::Object::DestroyImmediate(a->GetGameObject());
    EXPECT_FALSE(Quenta::SceneSingleton::Exist<Registered>());
    try {
        Quenta::SceneSingleton::Get<Registered>();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'Registered' instance is destroyed.");
    }
    auto* b = Engine::GameObject::Create("b")->AddComponent<Registered>();
    Quenta::SceneSingleton::Register(b);
    EXPECT_EQ(log.Messages(), "") << "the old entry was dead";
    EXPECT_EQ(Quenta::SceneSingleton::Get<Registered>(), b);
    auto* c = Engine::GameObject::Create("c")->AddComponent<Derived>();
    // The explicit template argument chooses the key, so a Derived object is stored under
    // Registered. Since b is still alive there, it is replaced with a warning.
    Quenta::SceneSingleton::Register<Registered>(c);
    EXPECT_EQ(log.Messages(), "'Registered' instance is duplicated.\n");
    EXPECT_EQ(Quenta::SceneSingleton::Get<Registered>(), c);
    EXPECT_FALSE(Quenta::SceneSingleton::Exist<Derived>()) << "registered under its base only";
}

class Service : public Quenta::GlobalSingleton<Service> {};

TEST_F(SingletonTest, AGlobalSingletonIsMadeOnceAndAgainAfterItsObjectIsDestroyed) {
    Service* first = Service::Instance();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->GetGameObject()->Name(), "[Service]");
    // Objects in this scene survive scene changes, so the singleton does too.
    EXPECT_EQ(first->GetGameObject()->GetScene(), Engine::SceneManager::DontDestroyOnLoadScene());
    Engine::Object::DestroyImmediate(first->GetGameObject());
    // The stored instance is dead by now, so Instance has to notice that and build a new object
    // instead of returning the old pointer.
    Service* second = Service::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(second->GetGameObject()->Name(), "[Service]");
}

} // namespace
