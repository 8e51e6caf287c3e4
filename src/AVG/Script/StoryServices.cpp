// The installed story services.
#include "src/AVG/Script/StoryServices.h"

#include <utility>

namespace AVG {

StoryServices& StoryServices::Current() {
    static StoryServices services;
    return services;
}

void StoryServices::Install(StoryServices services) {
    Current() = std::move(services);
}

} // namespace AVG
