// Modifiers::ModifierManager: the sixteen play modifiers, their published copy and the score's modifier text.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Modifiers {

// One on/off play modifier (the shared rules' enumeration; the values are stored with scores).
using Modifier = Util::GameRules::Modifier;

constexpr std::int32_t ModifierCount = 16;

// The modifier's name as written into score records ("AutoPlay", "Mirror", ...).
std::string_view ToString(Modifier modifier);

// The input kind a play runs with, as far as the modifier text tells it.
enum class ModifierDeviceKind { Keyboard, Touch };

// The process-wide modifier state. Writers change Data() and then publish with SetCache();
// gameplay reads the published copy only, so a change takes effect at the next publish.
class ModifierManager {
public:
    // The switches, indexed by modifier value; all off at start.
    static std::array<bool, ModifierCount>& Data();
    // The published copy read by gameplay; absent until the first SetCache().
    static bool HasCache();
    // The published value of one modifier (false before the first SetCache()).
    static bool Cache(Modifier modifier);
    // Modifiers switched on for one play only; the result screen switches them off again.
    static std::set<Modifier>& PendingResetMods();

    // Cache = Data, in value order.
    static void SetCache();
    // One entry of the published copy changed on its own (Data stays): a scripted look for the
    // rest of a play. Publishes an empty state first when nothing was published yet.
    static void SetCacheEntry(Modifier modifier, bool on);
    // The names of the switched-on modifiers in value order, then "KeyboardMode" or
    // "TouchMode" for the device, joined by ",".
    static std::string GetCurrentCSV(ModifierDeviceKind device);
    // False with Downpour, Dance or AutoPlay on, or while a replay plays.
    static bool CanRecord(bool replayPlaying);
    // False with Downpour or AutoPlay on.
    static bool CanDisplayResult();
    // Every modifier off, then published.
    static void ClearModifiers();

    static bool IsOn(Modifier modifier) { return Data()[static_cast<std::size_t>(modifier)]; }
    static void Set(Modifier modifier, bool on) { Data()[static_cast<std::size_t>(modifier)] = on; }
};

} // namespace Modifiers
