// The body shared by the deep-link intake fuzzer and its replay test: any bytes as the Base64 of a
// "--vex-deep-link" argument, as an IPC command, as a link to make canonical and as a link whose
// query is decoded and redacted.
#pragma once

#include "src/Common/Util/FormatException.h"
#include "src/DeepLink/DeepLinkService.h"
#include "src/Util/Base64UrlUtils.h"
#include "src/Util/LogRedaction.h"
#include "src/Util/SimpleRouter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DeepLinkFuzz {

// Whether each value of a sign-in parameter of a redacted link (the values of a repeated name are
// joined by ",") is empty or starts with the marker (what follows a marker is text after the
// value's end).
inline bool StartsWithMarker(const std::optional<std::string>& value) {
    if (!value)
        return true;
    std::string_view rest = *value;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        if (!part.empty() && !part.starts_with(Util::LogRedaction::Marker))
            return false;
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

// False (a finding) when a promise does not hold: decoded Base64 that does not survive its own
// encoding, an IPC command that hands over more than one link, a canonical link that is not its
// own canonical form, a sign-in code or state left readable by the redaction.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    try {
        const std::string bytes = Util::Base64UrlUtils::DecodeBytes(text);
        if (Util::Base64UrlUtils::DecodeBytes(Util::Base64UrlUtils::Encode(bytes)) != bytes)
            return false;
        (void)Util::Base64UrlUtils::Decode(text);
    } catch (const Common::Util::FormatException&) {
    }

    // OnIPCReceive logs and swallows every bad command itself: an escaping exception is a finding.
    std::vector<std::string> links;
    DeepLink::CorvikDeepLinkService service([&](const std::string& link) { links.push_back(link); }, "fuzz",
                                            std::vector<std::string>{"orvane"});
    service.OnIPCReceive(text);
    if (links.size() > 1)
        return false;

    try {
        const std::string url = DeepLink::DeepLinkServiceProvider::NormalizeUri(text);
        if (DeepLink::DeepLinkServiceProvider::NormalizeUri(url) != url)
            return false;
    } catch (const DeepLink::DeepLinkArgumentException&) {
    }

    // The redaction ends values at the characters that end them in the JSON, headers and cookies
    // it also reads: the promise is checked on links written with URL characters only.
    for (const unsigned char c : text)
        if (c <= ' ' || c >= 0x7F || std::string_view("\"'<>,;\\").find(static_cast<char>(c)) != std::string_view::npos)
            return true;
    const auto redacted = Util::QueryCollection::Parse(Util::UrlParts::Query(Util::LogRedaction::Redact(text)));
    for (const char* name : {"code", "state", "token", "password"})
        if (!StartsWithMarker(redacted.Get(name)))
            return false;
    return true;
}

} // namespace DeepLinkFuzz
