// Registration of the game's URL scheme.
#include "src/Corvik/Scheme/Scheme.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Scheme {

void Scheme::Register(std::string_view execPath) {
    const auto path = Common::Native::StringExtension::CStr(execPath);
    Util::ExitCodeUtil::ThrowIfFailed(Binding::BindingC::SchemeRegister(path.data()));
}

} // namespace Corvik::Scheme
