/*
 * Builds one table of tuning constants under dotted ids and answers lookups from it. Collect walks
 * the registered drivers and fills the table; before it has run, GetProp throws for any id and
 * GetPropDict returns an empty map. Values are read from the driver classes' constants, so
 * changing a number there needs no edit here, while a new constant needs its own entry.
 */
#include "src/Characters/CharacterProps.h"

#include "src/Characters/CharacterManager.h"
#include "src/Characters/Drivers/Drivers.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Characters {

namespace {

using namespace Drivers;
using Prop = std::pair<const char*, float>;

// The marked constants of each registered driver class (the off-field classes keep theirs out).
std::vector<Prop> PropsOf(const CharacterKey& key) {
    // Only the character id is compared, so a character with two registered forms is visited twice
    // by Collect. That is harmless for susan, who yields an empty list, but entries given to her
    // here would repeat their ids and make Collect throw.
    if (key.first == "daziv_garden")
        return {{"daziv_garden.false.awakening.duration", DazivGardenCharacter::FalseAwakeningDuration},
                {"daziv_garden.false.awakening.cd", DazivGardenCharacter::FalseAwakeningCD},
                {"daziv_garden.false.awakening.perfect.heat", DazivGardenCharacter::FalseAwakeningPerfectHeat},
                {"daziv_garden.false.awakening.droplet.boost", DazivGardenCharacter::FalseAwakeningDropletBoost}};
    if (key.first == "selene")
        return {{"selene.star.overflow.limit_time", SeleneCharacter::StarOverflowLimitTime},
                {"selene.star.moon_soul.drop_rate", SeleneCharacter::MoonSoulDropRate},
                {"selene.hp.drop_rate", SeleneCharacter::HPDropRate},
                {"selene.moon_soul.buff.start_at", SeleneCharacter::MoonSoulBuffStartAt},
                {"selene.moon_soul.hp.drop_rate", SeleneCharacter::MoonSoulHPDropRate},
                {"selene.moon_soul.price.start_at", SeleneCharacter::MoonSoulPriceStartAt},
                {"selene.moon_soul.price.droplet_rate", SeleneCharacter::MoonSoulPriceDropletRate},
                {"selene.moon_soul.gain_rate", SeleneCharacter::MoonSoulGainRate},
                {"selene.moon_soul.drop_rate", SeleneCharacter::MoonSoulLoseRate},
                {"selene.moon_light.hp.recover_rate", SeleneCharacter::MoonLightRecoverRate},
                {"selene.moon_soul.init", SeleneCharacter::MoonSoulInit},
                {"selene.moon_soul.max", SeleneCharacter::MoonSoulMax},
                {"selene.shortest_hold.len", SeleneCharacter::ShortestHoldLen},
                {"selene.base.droplet_rate", SeleneCharacter::BaseDropletRate}};
    if (key.first == "solara")
        return {{"solara.droplet.boost", SolaraCharacter::DropletBoost}};
    return {};
}

} // namespace

CharacterProps& CharacterProps::Instance() {
    static CharacterProps props;
    return props;
}

void CharacterProps::Collect() {
    // Lets Collect run again; without the clear, the first id of a second run would count as a
    // duplicate.
    propDict_.clear();
    for (const auto& key : CharacterManager::GetAllDriverTypes()) {
        for (const auto& [id, value] : PropsOf(key)) {
            if (!propDict_.emplace(id, value).second)
                throw std::invalid_argument(std::string("An item with the same key has already been added. Key: ") + id);
        }
    }
}

float CharacterProps::GetProp(const std::string& propName) const {
    const auto at = propDict_.find(propName);
    if (at == propDict_.end())
        throw std::out_of_range("The given key '" + propName + "' was not present in the dictionary.");
    return at->second;
}

// Returns a copy. "selene.moon_soul." picks eight entries but not
// "selene.star.moon_soul.drop_rate", as the match is at the start only; an empty prefix picks the
// whole table.
std::map<std::string, float> CharacterProps::GetPropDict(const std::string& prefix) const {
    std::map<std::string, float> out;
    for (const auto& [id, value] : propDict_) {
        if (id.starts_with(prefix))
            out.emplace(id, value);
    }
    return out;
}

} // namespace Characters
