// The modifier switches and the published copy that gameplay reads.
#include "src/Modifiers/ModifierManager.h"

namespace Modifiers {

namespace {

// One static state holds the switches being edited and the copy gameplay reads; SetCache copies
// the first over the second. The text and permission queries look at the edited switches, so they
// can differ from the published copy until the next SetCache. These names are indexed by modifier
// value and must keep the enumeration's order.
constexpr std::array<std::string_view, ModifierCount> kNames = {
    "AutoPlay",       "Nightmare", "Placeholder2", "Mirror",           "PerfectionismI", "PerfectionismII",
    "PerfectionismIII", "Invisible", "Dance",        "Downpour",         "Placeholder3",   "Placeholder4",
    "DiffExactPerfect", "KeyboardMode", "TouchMode", "SweetDream",
};

struct State {
    std::array<bool, ModifierCount> data{};
    std::array<bool, ModifierCount> cache{};
    bool hasCache = false;
    std::set<Modifier> pending;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

std::string_view ToString(Modifier modifier) {
    const auto i = static_cast<std::size_t>(modifier);
    // A value past the table gives "Unknown" instead of reading beyond its end.
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::array<bool, ModifierCount>& ModifierManager::Data() { return TheState().data; }

bool ModifierManager::HasCache() { return TheState().hasCache; }

bool ModifierManager::Cache(Modifier modifier) {
    const State& s = TheState();
    return s.hasCache && s.cache[static_cast<std::size_t>(modifier)];
}

std::set<Modifier>& ModifierManager::PendingResetMods() { return TheState().pending; }

void ModifierManager::SetCacheEntry(Modifier modifier, bool on) {
    auto& s = TheState();
    if (!s.hasCache) {
        // Starts from all off, not from data, so switches that were never published stay invisible
        // to gameplay.
        s.cache = {};
        s.hasCache = true;
    }
    s.cache[static_cast<std::size_t>(modifier)] = on;
}

void ModifierManager::SetCache() {
    State& s = TheState();
    s.cache = s.data;
    s.hasCache = true;
}

std::string ModifierManager::GetCurrentCSV(ModifierDeviceKind device) {
    std::string text;
    for (std::int32_t i = 0; i < ModifierCount; ++i) {
        if (TheState().data[static_cast<std::size_t>(i)]) {
            // The comma can follow each name because the device name always comes last: Mirror
            // alone on a keyboard gives "Mirror,KeyboardMode".
            text.append(kNames[static_cast<std::size_t>(i)]).push_back(',');
        }
    }
    text.append(device == ModifierDeviceKind::Keyboard ? "KeyboardMode" : "TouchMode");
    return text;
}

bool ModifierManager::CanRecord(bool replayPlaying) {
    return !(IsOn(Modifier::Downpour) || IsOn(Modifier::Dance) || IsOn(Modifier::AutoPlay) || replayPlaying);
}

bool ModifierManager::CanDisplayResult() { return !(IsOn(Modifier::Downpour) || IsOn(Modifier::AutoPlay)); }

void ModifierManager::ClearModifiers() {
    // PendingResetMods is left as it is.
    TheState().data.fill(false);
    SetCache();
}

} // namespace Modifiers
