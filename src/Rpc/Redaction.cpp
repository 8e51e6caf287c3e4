// Redaction of secrets in logged URLs, headers and messages.
#include "src/Rpc/Redaction.h"

#include "src/Rpc/HttpMessage.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace Rpc {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

constexpr std::string_view Redacted = "[redacted]";

} // namespace

bool Redaction::IsSecretName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const char* part : {"token", "code", "password", "passwd", "secret", "verifier", "session", "key",
                             "signature", "cookie", "auth", "ticket", "state"}) {
        if (lower.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Redaction::Url(std::string_view url) {
    std::string out(url);
    // user:password@ in the authority.
    const auto scheme = out.find("://");
    if (scheme != std::string::npos) {
        const auto authorityEnd = out.find_first_of("/?#", scheme + 3);
        const auto at = out.rfind('@', authorityEnd == std::string::npos ? out.size() : authorityEnd);
        if (at != std::string::npos && at > scheme) {
            out.replace(scheme + 3, at + 1 - (scheme + 3), std::string(Redacted) + "@");
        }
    }
    const auto query = out.find('?');
    if (query == std::string::npos) {
        return out;
    }
    const auto fragment = out.find('#', query);
    std::string params = out.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    std::string rebuilt;
    std::size_t start = 0;
    while (start <= params.size()) {
        const auto end = params.find('&', start);
        std::string pair = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto equals = pair.find('=');
        if (equals != std::string::npos && IsSecretName(pair.substr(0, equals))) {
            pair = pair.substr(0, equals + 1) + std::string(Redacted);
        }
        rebuilt += (rebuilt.empty() && start == 0 ? "" : "&") + pair;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return out.substr(0, query + 1) + rebuilt + (fragment == std::string::npos ? "" : out.substr(fragment));
}

std::string Redaction::Header(std::string_view name, std::string_view value) {
    for (const char* secret : {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"}) {
        if (HttpHeaders::NameEquals(name, secret)) {
            return std::string(Redacted);
        }
    }
    const std::string lower = Lower(name);
    for (const char* part : {"token", "secret", "key", "signature"}) {
        if (lower.find(part) != std::string::npos) {
            return std::string(Redacted);
        }
    }
    return std::string(value);
}

std::string Redaction::Text(std::string_view text) {
    static const std::regex url(R"(https?://[^\s"'<>]+)");
    static const std::regex bearer(R"((Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)", std::regex::icase);
    std::string input(text);
    std::string out;
    auto begin = std::sregex_iterator(input.begin(), input.end(), url);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += input.substr(last, static_cast<std::size_t>(it->position()) - last);
        out += Url(it->str());
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out += input.substr(last);
    return std::regex_replace(out, bearer, "$1 [redacted]");
}

} // namespace Rpc
