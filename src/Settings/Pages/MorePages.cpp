// The page makers of the user, info, experiments, configuration-error, debug and log pages.
#include "src/Settings/Pages/MorePages.h"

#include "src/Settings/Pages/DebugPage.h"
#include "src/Settings/Pages/InfoPages.h"
#include "src/Settings/Pages/MaintenancePages.h"
#include "src/Settings/Pages/UserPage.h"

namespace Settings {

// Registers one factory per page under a string key; no page is built here, since each lambda
// makes a new page when it is called.
void RegisterMorePages() {
    using B = SettingsBoostrapper;
    B::RegisterPage("ConfigurationError", [] { return std::make_shared<ConfigurationErrorPage>(); });
    B::RegisterPage("User", [] { return std::make_shared<UserPage>(); });
    // The key equals the ID set in InfoPage's constructor; keep the two the same when renaming.
    B::RegisterPage("Info", [] { return std::make_shared<InfoPage>(); });
    B::RegisterPage("Experiment", [] { return std::make_shared<ExperimentsPage>(); });
    B::RegisterPage("Debug", [] { return std::make_shared<DebugPage>(); });
    B::RegisterPage("Log", [] { return std::make_shared<LogPage>(); });
}

} // namespace Settings
