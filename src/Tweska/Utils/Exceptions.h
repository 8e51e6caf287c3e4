// The animation library's exception types.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Tweska::Utils {

// Fails the task of an animator's Await when the animator is paused.
class VexAwaitAniPausedException : public std::runtime_error {
public:
    VexAwaitAniPausedException();
};

// A tween or state value was built on an empty or destroyed target. Logged when made.
class VexTargetNotFoundException : public std::runtime_error {
public:
    VexTargetNotFoundException();
};

// A member descriptor that is neither a field nor a property was read. Logged when made.
class VexUnsupportedMemberTypeException : public std::runtime_error {
public:
    explicit VexUnsupportedMemberTypeException(std::string_view memberName);
};

// A member name that the target type does not have. Logged when made. Kept for
// callers that look members up by name; the library itself does not raise it.
class VexMemberNotFoundException : public std::runtime_error {
public:
    explicit VexMemberNotFoundException(std::string_view memberName);
};

} // namespace Tweska::Utils
