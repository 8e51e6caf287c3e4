// Registers the user, info, experiments, configuration-error, debug and log pages.
#pragma once

namespace Settings {

void RegisterMorePages();

} // namespace Settings
