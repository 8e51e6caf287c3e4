// The installed game-rule services.
#include "src/Util/GameRules/GameRuleServices.h"

namespace Util::GameRules {

namespace {

// Holds one process-wide set of callbacks, empty until Install replaces it as a whole, so a later
// Install also drops callbacks it leaves empty.
GameRuleServices& Slot() {
    static GameRuleServices services;
    return services;
}

} // namespace

const GameRuleServices& GameRuleServices::Current() {
    return Slot();
}

void GameRuleServices::Install(GameRuleServices services) {
    Slot() = std::move(services);
}

} // namespace Util::GameRules
