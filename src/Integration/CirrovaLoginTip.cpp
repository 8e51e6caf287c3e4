// The sign-in tip shown where an action needs the cloud account.
#include "src/Integration/Cirrova.h"

#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"

namespace Integration {

bool Cirrova::IsEnableAndLogin(bool showTipPopup, std::function<void()> popupCallback) {
    if (IsEnableAndLogin())
        return true;
    if (showTipPopup)
        UI::MessageBox::Show(Translation::Lang::Get(Translation::LangKeys::GENERAL_TIP),
                             Translation::Lang::Get("web.need.login.tip"), std::move(popupCallback));
    return false;
}

} // namespace Integration
