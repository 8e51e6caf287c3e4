/*
 * Keeps the single shared set of services, built on first use.
 */
#include "src/Anomalies/Providers/ProviderServices.h"

namespace Anomalies {

ProviderServices& ProviderServices::Current() {
    static ProviderServices services;
    return services;
}

} // namespace Anomalies
