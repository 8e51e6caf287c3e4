// The modifier sets.
#include "src/Util/GameRules/ModifierUtils.h"

namespace Util::GameRules {

using M = Modifier;

// Spells out the smaller modifier groups as constants built during static initialisation, while
// the two full lists are built inside functions on their first call. Code that runs in another
// file's static initialisation may therefore find the constants not yet built, but can call the
// functions.
const std::vector<Modifier> ModifierUtils::Basic = {M::DiffExactPerfect, M::PerfectionismI,
                                                    M::PerfectionismII, M::PerfectionismIII, M::Mirror};
const std::vector<Modifier> ModifierUtils::BasicWithGarden = {M::DiffExactPerfect, M::PerfectionismI,
                                                              M::PerfectionismII,  M::PerfectionismIII,
                                                              M::Mirror,           M::SweetDream};
const std::vector<Modifier> ModifierUtils::Destructive = {M::AutoPlay, M::Downpour};
const std::vector<Modifier> ModifierUtils::Challenge = {M::Invisible, M::Dance};
const std::vector<Modifier> ModifierUtils::PossibleRetry = {M::PerfectionismI, M::PerfectionismII,
                                                            M::PerfectionismIII};
const std::vector<Modifier> ModifierUtils::Empty = {};
const std::vector<Modifier> ModifierUtils::StrictMode = {
    M::DiffExactPerfect, M::PerfectionismI, M::PerfectionismII, M::PerfectionismIII,
    M::AutoPlay,         M::Nightmare,      M::Mirror,          M::SweetDream};

const std::vector<Modifier>& ModifierUtils::All() {
    // The local static is filled once, even with concurrent first calls, and the returned
    // reference stays valid afterwards.
    static const std::vector<Modifier> all = [] {
        std::vector<Modifier> list;
        // Counts on the Modifier values running from 0 without gaps and on SweetDream being the
        // highest; a value placed after it would be left out.
        for (int value = 0; value <= static_cast<int>(M::SweetDream); ++value)
            list.push_back(static_cast<Modifier>(value));
        return list;
    }();
    return all;
}

const std::vector<Modifier>& ModifierUtils::AllExpectGarden() {
    static const std::vector<Modifier> all = [] {
        std::vector<Modifier> list;
        // Filters All(), so the order and any added modifier carry over.
        for (Modifier m : All())
            if (m != M::SweetDream)
                list.push_back(m);
        return list;
    }();
    return all;
}

} // namespace Util::GameRules
