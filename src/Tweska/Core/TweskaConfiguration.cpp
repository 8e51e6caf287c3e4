// The one settings object of the library.
#include "src/Tweska/Core/TweskaConfiguration.h"

namespace Tweska::Core {

TweskaConfiguration& TweskaConfiguration::Configuration() {
    static TweskaConfiguration configuration;
    return configuration;
}

void TweskaConfiguration::SetConfiguration(const TweskaConfiguration& configuration) {
    Configuration() = configuration;
}

} // namespace Tweska::Core
