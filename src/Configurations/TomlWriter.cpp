// TOML text output: escaping, number forms, comments and table headers.
#include "src/Configurations/TomlWriter.h"

#include <fmt/format.h>

#include <cmath>

namespace Configurations {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // char may be signed, so bytes are widened as unsigned; otherwise 0xC3 would turn negative and
    // pass the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length, and cp starts with the lead's
        // payload bits. For C3 A9 the lead gives 3 and the loop makes (3 << 6) | 0x29 = 0xE9,
        // length 2.
        length = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end when a sequence is cut
    // short.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below min 0x80), surrogates and anything past
    // the last Unicode code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string TomlWriter::ValidUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            // U+FFFD in UTF-8. Only one byte is skipped, so a valid character right after a bad
            // byte survives: E2 82 41 becomes two replacements and then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string TomlWriter::Quote(std::string_view value) {
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto u = static_cast<unsigned char>(c);
        // Non-ASCII bytes are copied as whole sequences and skip the switch, so the escapes below
        // deal with ASCII alone.
        if (u >= 0x80) {
            const std::size_t length = Utf8Length(value, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(value.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += fmt::format("\\u{:04X}", u);
            } else {
                out += c;
            }
        }
        ++i;
    }
    return out + "\"";
}

std::string TomlWriter::Key(std::string_view key) {
    // The loop below would accept an empty key as bare, but TOML allows an empty key only in
    // quotes.
    if (key.empty()) {
        return Quote(key);
    }
    for (char c : key) {
        const bool bare = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-';
        if (!bare) {
            return Quote(key);
        }
    }
    return std::string(key);
}

std::string TomlWriter::FloatText(double value, bool single) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The narrowing has to happen before formatting: 0.1f formatted as a double would give
    // 0.10000000149011612 instead of 0.1.
    std::string text = single ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
    // Without a fraction or exponent a TOML reader would take the value for an integer: "3"
    // becomes "3.0", while "1e+20" stays.
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

void TomlWriter::BlankLines(int count) {
    for (int i = 0; i < count; ++i) {
        text_ += '\n';
    }
}

void TomlWriter::Comment(std::string_view text) {
    std::size_t start = 0;
    // start may equal the size: after a final newline one more empty line is written, so "a\n"
    // gives "# a" and then "#".
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        for (char& c : line) {
            const auto u = static_cast<unsigned char>(c);
            // This also turns the '\r' of a CRLF ending into a space. Bytes from 0x80 up are left
            // for ValidUtf8.
            if ((u < 0x20 && c != '\t') || u == 0x7F) {
                c = ' ';
            }
        }
        const std::string plain = ValidUtf8(line);
        text_ += plain.empty() ? "#\n" : "# " + plain + "\n";
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

void TomlWriter::Table(std::string_view dottedName) { text_ += fmt::format("[{}]\n", dottedName); }
void TomlWriter::ArrayTable(std::string_view dottedName) { text_ += fmt::format("[[{}]]\n", dottedName); }

void TomlWriter::Line(std::string_view key, std::string_view value) {
    // Only the key is quoted here; value must already be TOML text, as the typed writers below
    // make it.
    text_ += fmt::format("{} = {}\n", Key(key), value);
}

void TomlWriter::String(std::string_view key, std::string_view value) { Line(key, Quote(value)); }
void TomlWriter::Bool(std::string_view key, bool value) { Line(key, value ? "true" : "false"); }
void TomlWriter::Integer(std::string_view key, std::int64_t value) { Line(key, fmt::format("{}", value)); }
void TomlWriter::Float(std::string_view key, float value) { Line(key, FloatText(value, true)); }
void TomlWriter::Double(std::string_view key, double value) { Line(key, FloatText(value, false)); }

} // namespace Configurations
