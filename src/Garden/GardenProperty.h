// Garden::GardenProperty: the garden's two cached server values (the droplet record: level,
// droplets and cap; the pots record), shared by the garden screen, the pots, the level-up, the
// status marker and the result reporter. Garden::GardenClient: the cloud client's garden calls.
#pragma once

#include "src/Integration/CirrovaGardenModels.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/WebProperty.h"

namespace Garden {

// The installed cloud client when it reaches the service; throws CirrovaException "Offline"
// otherwise (the offline client has no garden).
Integration::RestCirrovaClient& GardenClient();

class GardenProperty {
public:
    static GardenProperty& Instance();

    Integration::WebProperty<Integration::GameGarden> DropletInfo;
    Integration::WebProperty<Integration::GameGarden> PotsInfo;

private:
    GardenProperty();
};

} // namespace Garden
