// The Android-only calls, which a desktop build refuses.
#include "src/Corvik/Binding/BindingJVM.h"

namespace Corvik::Binding {

std::string BindingJVM::GetLocale() {
    throw PlatformNotSupportedException(
        "com.tavimoth.corvik.Corvang.getLocale is only available on Android; this is a desktop build");
}

std::string BindingJVM::GetFileDir() {
    throw PlatformNotSupportedException(
        "com.tavimoth.corvik.PathUtil.getFileDir is only available on Android; this is a desktop build");
}

} // namespace Corvik::Binding
