// The program's composition root: puts the services of the game's upper layers (save file,
// settings, later screens) into the seams the start-up chain leaves for them, so that the lower
// libraries never link the upper ones.
#include "src/Composition.h"

#include "src/Bootstrap/GameBootstrapper.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Settings/SettingsView.h"

namespace Orvane {

void InstallGameServices() {
    Bootstrap::GameBootstrapper::InitializePlayerFile = [] { PlayerFile::PlayerFile::Initialize(); };
    Settings::SettingsView::RegisterScene();
}

} // namespace Orvane
