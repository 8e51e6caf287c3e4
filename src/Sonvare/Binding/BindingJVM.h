// Sonvare::Binding::BindingJVM: the platform audio initialisation that libSonvare's Android side needs.
#pragma once

namespace Sonvare::Binding {

// Calls into the platform's Java side of libSonvare where there is one.
struct BindingJVM {
    // On Android: the static "initialize" of "com.tavimoth.sonvare.Audio". Desktop builds have no
    // Java side and nothing to initialise: SDL starts with the first device.
    static void InitializeAudio();
};

} // namespace Sonvare::Binding
