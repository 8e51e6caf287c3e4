// The message of a failed chart load with its causes.
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"

namespace Corvik::Beatmaps {

std::string BeatmapLoadException::FullMessage() const {
    std::string message = what();
    std::exception_ptr cause = Cause();
    // Rethrowing is the way to look inside an exception_ptr. Each pass appends one message and
    // moves to the nested cause.
    while (cause) {
        try {
            std::rethrow_exception(cause);
        } catch (const std::exception& e) {
            message += ": ";
            message += e.what();
            // Finds a nested cause only in exceptions that also derive from std::nested_exception;
            // for others the chain ends here.
            const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            cause = nested != nullptr ? nested->nested_ptr() : nullptr;
        } catch (...) {
            message += ": unknown failure";
            cause = nullptr;
        }
    }
    return message;
}

} // namespace Corvik::Beatmaps
