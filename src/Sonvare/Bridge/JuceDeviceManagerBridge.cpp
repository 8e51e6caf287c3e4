// Finding the player manager of a device change and raising its event.
#include "src/Sonvare/Bridge/JuceDeviceManagerBridge.h"

#include "engine/core/Log.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <cstdint>

namespace Sonvare::Bridge {

void JuceDeviceManagerBridge::ChangeListenerCallback(void* context) {
    try {
        const auto id = static_cast<int64_t>(reinterpret_cast<std::intptr_t>(context));
        if (Service::PlayerManager* manager = Service::PlayerManagerHolder::Find(id))
            manager->FireOnChangeListenerCallback();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

} // namespace Sonvare::Bridge
