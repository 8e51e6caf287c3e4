// Modifiers::Panel: the toggles' table and the described modifiers.
#include "src/Modifiers/Panel/ModifierPanelLayout.h"

namespace Modifiers::Panel {

// Supplies the fixed tables that the panel's scene is built from, each made on first use and
// returned by reference. Ring must be 0 to 2, as it indexes RingRadius, and each modifier named as
// a conflict needs a row of its own, because the scene looks its icon up by modifier. The rows
// with SweetDreamGroup set are exactly those that do not conflict with SweetDream, itself
// included, so the two columns have to change together.
const std::vector<ModifierIconEntry>& ModifierIconLayout() {
    // Conflicts go both ways: AutoPlay makes the Perfectionism levels pointless, the two levels
    // exclude each other, and SweetDream keeps only the basic modifiers beside it.
    static const std::vector<ModifierIconEntry> layout = {
        {Modifier::DiffExactPerfect, {}, 0, 90, true},
        {Modifier::Mirror, {}, 0, 210, true},
        {Modifier::PerfectionismI, {Modifier::PerfectionismII, Modifier::AutoPlay}, 0, 330, true},
        {Modifier::PerfectionismII, {Modifier::PerfectionismI, Modifier::AutoPlay}, 1, 30, true},
        {Modifier::SweetDream,
         {Modifier::AutoPlay, Modifier::Nightmare, Modifier::Invisible, Modifier::Dance, Modifier::Downpour},
         1,
         150,
         true},
        {Modifier::Dance, {Modifier::SweetDream}, 1, 270, false},
        {Modifier::Invisible, {Modifier::SweetDream}, 2, 0, false},
        {Modifier::Nightmare, {Modifier::SweetDream}, 2, 180, false},
        {Modifier::AutoPlay,
         {Modifier::PerfectionismI, Modifier::PerfectionismII, Modifier::SweetDream},
         2,
         240,
         false},
        {Modifier::Downpour, {Modifier::SweetDream}, 2, 300, false},
    };
    return layout;
}

// The keys are spelled out because some differ from the enumerator, as with Downpour and
// "MOD.Overload". The open button counts active modifiers over this list, so one missing here is
// not counted.
const std::vector<std::pair<Modifier, std::string_view>>& ModLangKeyMap() {
    static const std::vector<std::pair<Modifier, std::string_view>> map = {
        {Modifier::AutoPlay, "MOD.AutoPlay"},
        {Modifier::Dance, "MOD.Dance"},
        {Modifier::DiffExactPerfect, "MOD.DiffExactPerfect"},
        {Modifier::Invisible, "MOD.Invisible"},
        {Modifier::Mirror, "MOD.Mirror"},
        {Modifier::Downpour, "MOD.Overload"},
        {Modifier::PerfectionismI, "MOD.Perfectism1"},
        {Modifier::PerfectionismII, "MOD.Perfectism2"},
        {Modifier::Nightmare, "MOD.Nightmare"},
        {Modifier::SweetDream, "MOD.SweetDream"},
    };
    return map;
}

// The path follows ToString, so a change to a name there also changes which resource is loaded.
std::string ModifierIconUri(Modifier modifier) {
    return "resources:///Mods/" + std::string(ToString(modifier));
}

} // namespace Modifiers::Panel
