// Corvik::Scheme::Scheme: registration of the game's URL scheme with the desktop.
#pragma once

#include <string_view>

namespace Corvik::Scheme {

// The "orvane:" URL scheme.
struct Scheme {
    // Makes orvane: links start execPath (an absolute path): libCorvik writes a desktop entry
    // with MimeType=x-scheme-handler/orvane and makes it the handler through xdg-mime. Throws
    // CorvikException on a negative status, and with code 1 when the entry was written but
    // xdg-mime is missing or failed (links do not reach the game then).
    static void Register(std::string_view execPath);
};

} // namespace Corvik::Scheme
