// The platform audio initialisation of desktop builds.
#include "src/Sonvare/Binding/BindingJVM.h"

namespace Sonvare::Binding {

void BindingJVM::InitializeAudio() {}

} // namespace Sonvare::Binding
