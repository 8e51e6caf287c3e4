// Registration of the game's URL scheme.
#include "src/Corvik/Scheme/Scheme.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Scheme {

void Scheme::Register(std::string_view execPath) {
    const auto path = Common::Native::StringExtension::CStr(execPath);
    const std::int64_t status = Binding::BindingC::SchemeRegister(path.data());
    // 1: the desktop entry is written but xdg-mime is missing or failed, so links do not reach
    // the game yet; that is a failure to the caller, not a success.
    if (status == 1) {
        throw Exceptions::CorvikException(status);
    }
    Util::ExitCodeUtil::ThrowIfFailed(status);
}

} // namespace Corvik::Scheme
