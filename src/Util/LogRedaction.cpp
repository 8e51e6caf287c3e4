// Credential removal for log texts: name=value pairs, JSON members, headers, URL user info.
#include "src/Util/LogRedaction.h"

#include <array>
#include <cctype>

namespace Util {

namespace {

// Masks credentials in log text with three passes, each copying its input into a new string and
// writing LogRedaction::Marker in place of what it hides. Headers, authentication schemes and URL
// user info go first, then JSON members, then name=value pairs. The last two passes ask
// IsSensitiveName about each candidate name, which tests the lower-case spelling as written and,
// where escapes may be present, decoded.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The cast matters because isalnum is undefined for negative char values, which bytes beyond ASCII
// can have.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// A name character of a name=value pair, which may be written with percent-escapes ("%63ode").
bool IsPairNameChar(char c) { return IsNameChar(c) || c == '%' || c == '+'; }

// Gives -1 for a character that is no hexadecimal digit; 0 is a valid result, so callers compare
// with >= 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// name with its percent-escapes and "+" decoded as a query parser would, again while that changes
// it (a few rounds: "%2563ode" is "%63ode" once decoded, "code" twice).
std::string DecodedName(std::string_view name) {
    std::string current(name);
    for (int round = 0; round < 4; ++round) {
        std::string next;
        next.reserve(current.size());
        for (std::size_t i = 0; i < current.size(); ++i) {
            // Both digits must exist and be hexadecimal, otherwise the "%" is copied as it stands,
            // as in "%6" or "%zz".
            if (current[i] == '%' && i + 2 < current.size() && HexDigit(current[i + 1]) >= 0 &&
                HexDigit(current[i + 2]) >= 0) {
                // "%63" gives 6 × 16 + 3 = 99, the letter "c".
                next += static_cast<char>(HexDigit(current[i + 1]) * 16 + HexDigit(current[i + 2]));
                i += 2;
            } else {
                next += current[i] == '+' ? ' ' : current[i];
            }
        }
        if (next == current)
            break;
        current = std::move(next);
    }
    return current;
}

// Where a name=value value ends.
bool EndsPairValue(char c) {
    return c == '&' || c == '#' || c == ';' || c == ',' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           std::isspace(static_cast<unsigned char>(c));
}

// Only text is lowered, so prefix must be given in lower case. at must not exceed text.size(),
// since the unsigned subtraction would wrap.
bool StartsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
            return false;
    return true;
}

// Replaces the value of sensitive name=value pairs.
std::string RedactPairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        // Walks back from the "=" to find the name, but not past i, because everything before i
        // has already been written out. In "a=1&code=xyz" the second walk stops at the "&" and
        // yields "code".
        std::size_t nameStart = eq;
        while (nameStart > i && IsPairNameChar(text[nameStart - 1]))
            --nameStart;
        // The name and the "=" are kept in either case; only the value is still to be decided.
        out.append(text.substr(i, eq + 1 - i));
        std::size_t valueEnd = eq + 1;
        while (valueEnd < text.size() && !EndsPairValue(text[valueEnd]))
            ++valueEnd;
        const std::string_view name = text.substr(nameStart, eq - nameStart);
        // An empty value has nothing to hide and stays as it is.
        if (!name.empty() && valueEnd > eq + 1 && LogRedaction::IsSensitiveName(name)) {
            out.append(LogRedaction::Marker);
            i = valueEnd;
        } else {
            // A kept value is read on: it may hold pairs of its own ("a=b/?code=…").
            i = eq + 1;
        }
    }
    return out;
}

// Replaces the values of sensitive JSON members ("name": "value" or "name": scalar).
std::string RedactJsonMembers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('"', i);
        if (open == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        const std::size_t close = text.find('"', open + 1);
        // With no closing quote left, no further member can be recognised and the rest is copied.
        if (close == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        // Each quoted string is written out and then tested as a possible member name. A string
        // value such as "b" in {"a":"b"} is passed over because no colon follows it.
        out.append(text.substr(i, close + 1 - i));
        i = close + 1;
        std::size_t colon = i;
        while (colon < text.size() && (text[colon] == ' ' || text[colon] == '\t'))
            ++colon;
        if (colon >= text.size() || text[colon] != ':' ||
            !LogRedaction::IsSensitiveName(text.substr(open + 1, close - open - 1)))
            continue;
        std::size_t value = colon + 1;
        while (value < text.size() && (text[value] == ' ' || text[value] == '\t'))
            ++value;
        out.append(text.substr(i, value - i));
        std::size_t valueEnd = value;
        if (value < text.size() && text[value] == '"') {
            valueEnd = value + 1;
            // A backslash skips the character after it, so an escaped quote inside the value does
            // not end it early.
            while (valueEnd < text.size() && text[valueEnd] != '"')
                valueEnd += text[valueEnd] == '\\' ? 2 : 1;
            // Steps over the closing quote. The minimum also catches an unterminated value or a
            // final backslash, where the index would run past the end; such a value is masked to
            // the end of the text.
            valueEnd = std::min(valueEnd + 1, text.size());
            // The quotes are written again around the marker, so a string member remains a string.
            out += '"';
            out.append(LogRedaction::Marker);
            out += '"';
        } else {
            // An unquoted value such as a number runs to the next comma, closing brace or line
            // break, which stays in the output.
            while (valueEnd < text.size() && text[valueEnd] != ',' && text[valueEnd] != '}' &&
                   text[valueEnd] != '\n')
                ++valueEnd;
            if (valueEnd > value)
                out.append(LogRedaction::Marker);
        }
        i = valueEnd;
    }
    return out;
}

// Replaces credential headers to the line end, the credential after Bearer/Basic, URL user info.
std::string RedactHeadersAndSchemes(std::string_view text) {
    static constexpr std::array<std::string_view, 4> Headers = {
        "authorization:", "proxy-authorization:", "set-cookie:", "cookie:"};
    static constexpr std::array<std::string_view, 2> Schemes = {"bearer ", "basic "};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Names and schemes match only at the start of a word, so the "basic " inside "nonbasic "
        // is left alone.
        const bool atWordStart = i == 0 || !IsNameChar(text[i - 1]);
        bool replaced = false;
        if (atWordStart) {
            for (auto header : Headers) {
                if (!StartsWithIgnoreCase(text, i, header))
                    continue;
                out.append(text.substr(i, header.size()));
                // The original spacing is dropped with the value, so one space is put back after
                // the colon.
                out += ' ';
                out.append(LogRedaction::Marker);
                // The whole line goes because a cookie header can hold several pairs separated by
                // semicolons. The line break is kept and scanning resumes there.
                std::size_t end = text.find_first_of("\r\n", i + header.size());
                i = end == std::string_view::npos ? text.size() : end;
                replaced = true;
                break;
            }
            if (!replaced)
                for (auto scheme : Schemes) {
                    if (!StartsWithIgnoreCase(text, i, scheme))
                        continue;
                    // The credential ends at white space, a quote or a comma, so the text around
                    // it survives.
                    std::size_t end = i + scheme.size();
                    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
                           text[end] != '"' && text[end] != ',')
                        ++end;
                    // Nothing directly follows the scheme, so there is no credential and the word
                    // is copied as ordinary text.
                    if (end == i + scheme.size())
                        break;
                    out.append(text.substr(i, scheme.size()));
                    out.append(LogRedaction::Marker);
                    i = end;
                    replaced = true;
                    break;
                }
        }
        // Tested outside the word-start check because "://" follows the letters of the URL scheme.
        if (!replaced && StartsWithIgnoreCase(text, i, "://")) {
            // User information: everything up to an "@" before the authority ends.
            const std::size_t authorityEnd = text.find_first_of("/?#\"' \t\r\n", i + 3);
            const std::size_t at = text.find('@', i + 3);
            if (at != std::string_view::npos &&
                (authorityEnd == std::string_view::npos || at < authorityEnd) && at > i + 3) {
                out.append("://");
                out.append(LogRedaction::Marker);
                // Resumes on the "@" itself, so it and the host stay readable.
                i = at;
                replaced = true;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

} // namespace

namespace {
// Declared ahead because IsSensitiveName below calls it before its definition.
bool IsSensitiveLowerName(const std::string& lower);
} // namespace

// Decodes only when the plain spelling did not match and a "%" or "+" is present: "%63ode" fails
// the first test and matches as "code" in the second.
bool LogRedaction::IsSensitiveName(std::string_view name) {
    if (IsSensitiveLowerName(Lower(name)))
        return true;
    // The name as the reader of the query or form will see it.
    return name.find_first_of("%+") != std::string_view::npos && IsSensitiveLowerName(Lower(DecodedName(name)));
}

namespace {

bool IsSensitiveLowerName(const std::string& lower) {
    // These must equal the whole name, since the short ones also occur within harmless words, such
    // as "code" in "barcode" or "sid" in "inside".
    static constexpr std::array<std::string_view, 21> Exact = {
        "code",       "state",     "token", "ticket",    "password", "passwd",        "secret",
        "cookie",     "session",   "sid",   "signature", "sig",      "auth",          "authorization",
        "credential", "assertion", "otp",   "apikey",    "api_key",  "code_verifier", "device_code"};
    // These match anywhere, so "access_token" and "client_secret" are caught. Keep the array size
    // equal to the number of entries: a larger size adds an empty view, which is found in every
    // name and would mark all of them sensitive.
    static constexpr std::array<std::string_view, 8> Contained = {
        "token", "secret", "password", "cookie", "session", "credential", "signature", "sessid"};
    for (auto exact : Exact)
        if (lower == exact)
            return true;
    for (auto part : Contained)
        if (lower.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string LogRedaction::Redact(std::string_view text) {
    // The innermost call runs first, so header lines are masked as a whole before the other passes
    // look for members and pairs. Later passes read earlier markers as ordinary text.
    return RedactPairs(RedactJsonMembers(RedactHeadersAndSchemes(text)));
}

} // namespace Util
