// Messages of the library's exceptions; three of them log themselves when made.
#include "src/Tweska/Utils/Exceptions.h"

#include "src/Tweska/Utils/LogUtils.h"

namespace Tweska::Utils {

namespace {
std::string Logged(std::string message) {
    LogUtils::Error(message);
    return message;
}
} // namespace

VexAwaitAniPausedException::VexAwaitAniPausedException()
    : std::runtime_error("The animation that you are waiting for is paused.") {}

VexTargetNotFoundException::VexTargetNotFoundException()
    : std::runtime_error(
          Logged("Target object is null, is it destroyed or you forget to config it in the inspector?")) {}

VexUnsupportedMemberTypeException::VexUnsupportedMemberTypeException(std::string_view memberName)
    : std::runtime_error(
          Logged("Target member '" + std::string(memberName) + "' isn't a field or property.")) {}

VexMemberNotFoundException::VexMemberNotFoundException(std::string_view memberName)
    : std::runtime_error(
          Logged("Target object doesn't have a field/property of '" + std::string(memberName) +
                 "', please check the spelling, member type, upper/lower cases, and accessibility.")) {}

} // namespace Tweska::Utils
