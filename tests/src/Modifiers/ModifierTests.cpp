// Modifier switches: publishing, the modifier text of a score, and whether a play records and shows.
#include "src/Modifiers/ModifierManager.h"

#include <gtest/gtest.h>

using namespace Modifiers;

namespace {
// The switches are static and outlive a test, so they are cleared on entry and on exit, even when
// an ASSERT returns early. The guard needs a named variable: a temporary would be destroyed at
// once.
struct Clean {
    Clean() { ModifierManager::ClearModifiers(); }
    ~Clean() { ModifierManager::ClearModifiers(); }
};
} // namespace

TEST(Modifiers, TextListsTheSwitchedOnInValueOrderAndTheDevice) {
    Clean clean;
    EXPECT_EQ(ModifierManager::GetCurrentCSV(ModifierDeviceKind::Touch), "TouchMode");
    // Set in the reverse of the expected order, so the text cannot simply follow the order of
    // switching.
    ModifierManager::Set(Modifier::SweetDream, true);
    ModifierManager::Set(Modifier::Downpour, true);
    EXPECT_EQ(ModifierManager::GetCurrentCSV(ModifierDeviceKind::Touch), "Downpour,SweetDream,TouchMode");
    ModifierManager::ClearModifiers();
    ModifierManager::Set(Modifier::Mirror, true);
    ModifierManager::Set(Modifier::AutoPlay, true);
    ModifierManager::Set(Modifier::KeyboardMode, true);
    // The mode appears twice, once as a switched-on modifier and once as the device added at the
    // end; the two are not merged.
    EXPECT_EQ(ModifierManager::GetCurrentCSV(ModifierDeviceKind::Keyboard), "AutoPlay,Mirror,KeyboardMode,KeyboardMode");
}

TEST(Modifiers, RecordingAndShowingDependOnTheSwitches) {
    Clean clean;
    struct Case {
        Modifier on;
        bool record, show;
    };
    // Recording and showing are separate answers: Dance keeps a play from being recorded but still
    // shows its result.
    const std::vector<Case> cases = {{Modifier::AutoPlay, false, false}, {Modifier::Downpour, false, false},
                                     {Modifier::Dance, false, true},     {Modifier::Mirror, true, true},
                                     {Modifier::SweetDream, true, true}};
    for (const auto& c : cases) {
        ModifierManager::ClearModifiers();
        ModifierManager::Set(c.on, true);
        EXPECT_EQ(ModifierManager::CanRecord(false), c.record) << ToString(c.on);
        EXPECT_FALSE(ModifierManager::CanRecord(true)) << "a replay never records";
        EXPECT_EQ(ModifierManager::CanDisplayResult(), c.show) << ToString(c.on);
    }
}

TEST(Modifiers, GameplayReadsOnlyThePublishedCopy) {
    Clean clean;
    ModifierManager::Set(Modifier::Invisible, true);
    EXPECT_FALSE(ModifierManager::Cache(Modifier::Invisible));
    ModifierManager::SetCache();
    EXPECT_TRUE(ModifierManager::Cache(Modifier::Invisible));
    ModifierManager::ClearModifiers();
    // Invisible had been published, so this shows that clearing empties the published copy too,
    // without another SetCache().
    for (int i = 0; i < ModifierCount; ++i) {
        EXPECT_FALSE(ModifierManager::Cache(static_cast<Modifier>(i))) << i;
    }
}
