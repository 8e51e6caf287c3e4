// Garden::GardenProperty: both values fetch through the installed client and follow its sign-in.
#include "src/Garden/GardenProperty.h"

#include "src/Integration/Cirrova.h"

namespace Garden {

Integration::RestCirrovaClient& GardenClient() {
    // Casting a pointer gives null for another kind of client instead of throwing, so both
    // failures end in the same "Offline" exception.
    auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    if (client == nullptr || !Integration::Cirrova::Available())
        throw Integration::CirrovaException("Offline", "the online service is not reachable");
    return *client;
}

namespace {

std::shared_ptr<const void> CacheIdentifier() {
    auto* client = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    // Unlike GardenClient, this neither checks availability nor throws; without a cloud client the
    // identifier is null.
    if (client == nullptr) return nullptr;
    return client->GetCacheIdentifier();
}

} // namespace

GardenProperty& GardenProperty::Instance() {
    static GardenProperty instance;
    return instance;
}

GardenProperty::GardenProperty()
    : DropletInfo([](Engine::CancellationToken token) { return GardenClient().GetGardenWaterInfo(token); },
                  CacheIdentifier),
      PotsInfo([](Engine::CancellationToken token) { return GardenClient().GetGardenPots(token); }, CacheIdentifier) {}

} // namespace Garden
