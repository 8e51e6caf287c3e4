// A fake save file, song catalogue and localisation for the story engine's tests.
#pragma once

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryServices.h"
#include "src/Format/Localizer.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace StoryTest {

// Renders an entry as "[key]" with the player name appended when bound: "[S.say12|Ada]".
class EchoLocalizer : public Format::Localizer::Backend {
public:
    std::string Get(std::string_view key, const Format::TemplateArgs& args) override {
        std::string out = "[" + std::string(key);
        // Arguments under names other than "player.name" leave no trace in the result, so a test
        // comparing texts sees whether the player name was bound and nothing about the rest.
        for (const auto& [name, value] : args)
            if (name == "player.name")
                out += "|" + value;
        return out + "]";
    }
    std::string RenderTemplate(std::string_view text) override { return std::string(text); }
};

// The installed lambdas capture this, so the object must stay at its address and outlive the
// services that Install hands over.
struct FakeSave {
    std::map<std::string, std::string, std::less<>> flags;
    std::set<std::string, std::less<>> charts{"song.a.hard", "song.b.easy"};
    std::map<std::string, std::int64_t, std::less<>> scores;
    int saves = 0;

    void Install() {
        AVG::StoryServices services;
        services.GetStoryFlag = [this](std::string_view name) -> std::optional<std::string> {
            // A flag that is not set gives nullopt, while one stored as an empty text gives an
            // optional holding that empty text.
            const auto found = flags.find(name);
            return found == flags.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        services.SetStoryFlag = [this](std::string_view name, std::optional<std::string> value) {
            if (value)
                flags[std::string(name)] = *value;
            else
                flags.erase(std::string(name));
            // Counts calls, not changes: writing the same value again or erasing a flag that was
            // not there adds one too.
            ++saves;
        };
        services.IsChartExist = [this](std::string_view id) { return charts.contains(id); };
        services.GetBestScore = [this](std::string_view id) -> std::optional<std::int64_t> {
            const auto found = scores.find(id);
            return found == scores.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
        };
        services.PlayerNickname = [] { return std::string("Ada"); };
        AVG::StoryServices::Install(std::move(services));
    }
};

// Installs the fakes for one test and clears what the parser keeps between scripts.
class StoryEnvironment {
public:
    StoryEnvironment() {
        save.Install();
        Format::Localizer::Install(std::make_shared<EchoLocalizer>());
        AVG::AVGTaskParser::CurrentScriptID() = "S";
    }
    // The destructor's body runs before the member save is destroyed, so the services pointing
    // into it are replaced first. The localizer and the script ID are static as well and would
    // otherwise reach the next test.
    ~StoryEnvironment() {
        AVG::StoryServices::Install({});
        Format::Localizer::Install(nullptr);
        AVG::AVGTaskParser::CurrentScriptID().clear();
    }
    FakeSave save;
};

} // namespace StoryTest
