// The rules for content paths, which may come from charts and the network, and the error for breaking them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// Raised when a content path breaks the rules below; the message quotes the path and says why.
class InvalidResourcePathException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A content path names a file under a content root: relative, '/'-separated segments such as
// "UI/MessageBox" or "Localization/en.json". Refused: the empty path, a leading '/', a backslash,
// an empty segment ("a//b", a trailing '/'), a "." or ".." segment, and control characters
// (NUL included). Anything else, spaces and non-ASCII UTF-8 included, is a valid name.

// Why path is not a valid content path, or an empty string when it is.
std::string ContentPathProblem(std::string_view path);
// Throws InvalidResourcePathException when path is not a valid content path.
void CheckContentPath(std::string_view path);
// path with its control characters written as \xNN, for messages and logs.
std::string QuoteForMessage(std::string_view path);

} // namespace Engine
