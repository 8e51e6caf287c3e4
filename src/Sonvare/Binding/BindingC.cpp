// The definitions of the entry points of libSonvare.
#include "src/Sonvare/Binding/BindingC.h"

namespace Sonvare::Binding::BindingC {

#define SONVARE_DEFINE_ENTRY_POINT(name) const EntryPoint<decltype(::name)> name{#name};
SONVARE_ENTRY_POINTS(SONVARE_DEFINE_ENTRY_POINT)
#undef SONVARE_DEFINE_ENTRY_POINT

} // namespace Sonvare::Binding::BindingC
