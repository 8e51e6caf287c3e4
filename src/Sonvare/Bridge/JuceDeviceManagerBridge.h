// Sonvare::Bridge::JuceDeviceManagerBridge: the device-change callback that libSonvare calls.
#pragma once

namespace Sonvare::Bridge {

// Turns libSonvare's device-change callback (context: a player manager's id) into that manager's
// OnChangeListenerCallback event.
struct JuceDeviceManagerBridge {
    // Runs on a native thread. An unknown id does nothing; no exception goes back into libSonvare.
    static void ChangeListenerCallback(void* context);
};

} // namespace Sonvare::Bridge
