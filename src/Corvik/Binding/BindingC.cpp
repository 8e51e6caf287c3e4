// The libCorvik library object behind BindingC.
#include "src/Corvik/Binding/BindingC.h"

namespace Corvik::Binding {

NativeLibrary& BindingC::Library() {
    static NativeLibrary library(dllName);
    return library;
}

} // namespace Corvik::Binding
