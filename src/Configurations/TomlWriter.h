// Configurations::TomlWriter: writes TOML text line by line, with comments and blank lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Configurations {

// Builds standard TOML text that any reader accepts: keys bare when they can be, else quoted;
// strings as basic strings escaped per TOML (bytes that are not UTF-8 become U+FFFD); floats
// always with a fraction or an exponent; comments as "# " lines (control characters become
// spaces). The caller puts plain keys before the sub-tables of a table.
class TomlWriter {
public:
    void BlankLines(int count);
    // Each line of text as a comment line; nothing for an empty text.
    void Comment(std::string_view text);
    // "[name]" / "[[name]]", name given as its dotted parts already valid (bare or quoted).
    void Table(std::string_view dottedName);
    void ArrayTable(std::string_view dottedName);

    void String(std::string_view key, std::string_view value);
    void Bool(std::string_view key, bool value);
    void Integer(std::string_view key, std::int64_t value);
    // The shortest text that reads back as value, e.g. 0.25, -1.0, 1e+20, inf, nan.
    void Float(std::string_view key, float value);
    void Double(std::string_view key, double value);

    const std::string& Text() const { return text_; }

    // A TOML basic string with its quotation marks.
    static std::string Quote(std::string_view value);
    // key bare when it is letters, digits, '_' and '-' only; else quoted.
    static std::string Key(std::string_view key);
    static std::string FloatText(double value, bool single);
    // text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
    static std::string ValidUtf8(std::string_view text);

private:
    void Line(std::string_view key, std::string_view value);
    std::string text_;
};

} // namespace Configurations
