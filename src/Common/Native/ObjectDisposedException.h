// Common::Native::ObjectDisposedException: raised when a disposed object is used.
#pragma once

#include <stdexcept>
#include <string>

namespace Common::Native {

// Use of an object after its Dispose; carries the full type name of that object.
class ObjectDisposedException : public std::runtime_error {
public:
    ObjectDisposedException(std::string objectName, const std::string& message)
        : std::runtime_error(message), objectName_(std::move(objectName)) {}
    // Full type name of the disposed object ("Corvik::Storage::StorageService").
    const std::string& ObjectName() const { return objectName_; }

private:
    std::string objectName_;
};

} // namespace Common::Native
