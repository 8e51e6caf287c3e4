// Key names both ways and the position-based key numbering.
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Engine;

namespace {

// Raw integers run ten past KeyCodeCount, so gaps between keys and out-of-range values are checked
// too. An empty name marks an unlisted value and has to agree with IsKnownKeyCode.
TEST(KeyCodeTest, EveryListedKeyRoundTripsThroughItsName) {
    int known = 0;
    std::set<std::string> names;
    for (int v = 0; v < KeyCodeCount + 10; ++v) {
        const auto key = static_cast<KeyCode>(v);
        const std::string_view name = KeyCodeName(key);
        if (name.empty()) {
            EXPECT_FALSE(IsKnownKeyCode(key)) << v;
            continue;
        }
        // The second member of insert's result is false for a repeated name. Two keys sharing a
        // name could not both survive the reverse lookup below.
        EXPECT_TRUE(names.insert(std::string(name)).second) << "duplicate name " << name;
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
        // None may have a name and must then round-trip, but it does not count towards the total.
        if (key != KeyCode::None)
            ++known;
    }
    // A full desktop set: letters, digits, F-keys, keypad, arrows, modifiers, symbols, mouse buttons.
    EXPECT_GE(known, 140);
}

TEST(KeyCodeTest, NamesAndValuesOfTheKeysGameplayUses) {
    struct Case {
        KeyCode key;
        const char* name;
        int value;
    };
    const Case cases[] = {
        {KeyCode::Space, "Space", 32},
        {KeyCode::Return, "Return", 13},
        {KeyCode::KeypadEnter, "KeypadEnter", 271},
        {KeyCode::Escape, "Escape", 27},
        {KeyCode::A, "A", 97},
        {KeyCode::Alpha1, "Alpha1", 49},
        {KeyCode::F12, "F12", 293},
        {KeyCode::LeftControl, "LeftControl", 306},
        {KeyCode::RightShift, "RightShift", 303},
        {KeyCode::Semicolon, "Semicolon", 59},
        {KeyCode::Mouse0, "Mouse0", 323},
        {KeyCode::Mouse6, "Mouse6", 329},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeName(c.key), c.name);
        EXPECT_EQ(static_cast<int>(c.key), c.value) << c.name;
    }
}

TEST(KeyCodeTest, NameLookupIgnoresCaseTakesAliasesAndRejectsUnknownNames) {
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("KEYPADENTER"), KeyCode::KeypadEnter);
    // Aliases work in one direction: "Enter" finds Return, while KeyCodeName still gives "Return"
    // for that key.
    EXPECT_EQ(KeyCodeFromName("Enter"), KeyCode::Return);
    EXPECT_EQ(KeyCodeFromName("LeftCtrl"), KeyCode::LeftControl);
    EXPECT_EQ(KeyCodeFromName("NumLock"), KeyCode::Numlock);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
    EXPECT_EQ(KeyCodeFromName("Spacebar"), std::nullopt);
    // Input is not trimmed, so one trailing space is enough to miss.
    EXPECT_EQ(KeyCodeFromName("Space "), std::nullopt);
}

TEST(KeyCodeTest, UnlistedValuesPrintAsNumbers) {
    EXPECT_EQ(ToString(KeyCode::Space), "Space");
    // An unlisted value falls back to its decimal text, sign included, whereas KeyCodeName answers
    // such values with an empty string.
    EXPECT_EQ(ToString(static_cast<KeyCode>(200)), "200");
    EXPECT_EQ(ToString(static_cast<KeyCode>(-3)), "-3");
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(100000)), "");
}

TEST(KeyCodeTest, MouseButtonsMapToTheirKeys) {
    for (int b = 0; b < MouseButtonCount; ++b) {
        EXPECT_EQ(MouseButtonOf(MouseButtonKey(b)), b);
    }
    // Button 7 is the first past Mouse6. Out-of-range buttons give None, and the reverse call
    // gives -1 for other keys because 0 is a real button.
    EXPECT_EQ(MouseButtonKey(7), KeyCode::None);
    EXPECT_EQ(MouseButtonKey(-1), KeyCode::None);
    EXPECT_EQ(MouseButtonOf(KeyCode::Z), -1);
}

TEST(KeyCodeTest, PhysicalNumberingMatchesStoredTraces) {
    struct Case {
        KeyCode key;
        int number;
    };
    const Case cases[] = {
        {KeyCode::Space, 1},        {KeyCode::Return, 2},   {KeyCode::A, 15},
        {KeyCode::Z, 40},           {KeyCode::Alpha1, 41},  {KeyCode::Alpha0, 50},
        {KeyCode::LeftShift, 51},   {KeyCode::Escape, 60},  {KeyCode::Backspace, 65},
        {KeyCode::KeypadEnter, 77}, {KeyCode::Keypad0, 84}, {KeyCode::Keypad9, 93},
        {KeyCode::F1, 94},          {KeyCode::F12, 105},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhysicalKeyNumber(c.key), c.number) << KeyCodeName(c.key);
        EXPECT_EQ(KeyCodeFromPhysicalKeyNumber(c.number), c.key) << c.number;
    }
    // Every number maps back to a key that has that number.
    for (int n = 1; n <= 105; ++n) {
        // Starting from the number shows that 1 to 105 has no holes. It also shows that no two
        // numbers share a key, since PhysicalKeyNumber could return just one of them.
        const KeyCode key = KeyCodeFromPhysicalKeyNumber(n);
        EXPECT_NE(key, KeyCode::None) << n;
        EXPECT_EQ(PhysicalKeyNumber(key), n) << n;
    }
    // Zero means a key has no position number, which is why the numbering starts at 1 and why 0
    // maps back to None.
    EXPECT_EQ(PhysicalKeyNumber(KeyCode::Mouse0), 0);
    EXPECT_EQ(PhysicalKeyNumber(KeyCode::Exclaim), 0);
    EXPECT_EQ(KeyCodeFromPhysicalKeyNumber(0), KeyCode::None);
    EXPECT_EQ(KeyCodeFromPhysicalKeyNumber(500), KeyCode::None);
}

} // namespace
