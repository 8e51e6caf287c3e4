// Format::Localizer: the localisation's text rendering as the formatting helpers reach it.
//
// The localisation manager lives above this library and installs its renderer at start-up; until
// then (and in tools) keys and texts come back as they were given, which is also what the
// localisation answers before it is initialised.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Format {

// Named template arguments, in the order given.
using TemplateArgs = std::vector<std::pair<std::string, std::string>>;

class Localizer {
public:
    // What the localisation provides. Argument values are inserted exactly as they stand, never
    // read as templates themselves: they may be outside text (server or exception messages)
    // whose braces must stay literal.
    class Backend {
    public:
        virtual ~Backend() = default;
        // The localised entry key rendered with args (a missing key renders as "{key}").
        virtual std::string Get(std::string_view key, const TemplateArgs& args) = 0;
        // text, the game's own template text, with every "{reference}" rendered.
        virtual std::string RenderTemplate(std::string_view text) = 0;
    };

    // Installs the localisation's renderer; nullptr goes back to the pass-through default.
    static void Install(std::shared_ptr<Backend> backend);

    static std::string Get(std::string_view key, const TemplateArgs& args = {});
    static std::string RenderTemplate(std::string_view text);
};

} // namespace Format
