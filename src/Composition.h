// The program's composition root: installs the upper layers' services into the start-up's seams.
#pragma once

namespace Orvane {

// Called once by main before the engine starts.
void InstallGameServices();

} // namespace Orvane
