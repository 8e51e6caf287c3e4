// The tips chat's files.
#include "src/Story/TipManager.h"

#include "src/AVG/Script/StoryText.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <yaml-cpp/yaml.h>

namespace Story {

namespace {

// Content errors raised in this file leave through here as TipFileException. That is a
// std::runtime_error, so the handler in LoadTips catches it with the rest.
[[noreturn]] void Fail(const std::string& message) {
    throw TipFileException("tips: " + message);
}

// Makes a misspelt key an error instead of a silently ignored one. yaml-cpp counts lines from 0,
// hence the + 1. An empty document is a null node, not a mapping, so it fails here as well.
void CheckKeys(const YAML::Node& node, const std::set<std::string_view>& known, std::string_view what) {
    if (!node.IsMap())
        Fail(fmt::format("{} must be a mapping (line {})", what, node.Mark().line + 1));
    for (const auto& item : node) {
        const auto key = item.first.as<std::string>();
        if (!known.contains(key))
            Fail(fmt::format("unknown key '{}' in {} (line {})", key, what, item.first.Mark().line + 1));
    }
}

// A key that is absent or null leaves the field at its default, so a tip without "Important" keeps
// 0. A value of the wrong type throws a YAML exception, which Guard converts.
template <typename T> void Read(const YAML::Node& node, const char* key, T& into) {
    if (const auto value = node[key]; value && !value.IsNull())
        into = value.as<T>();
}

// Gives both readers one exception type: a YAML exception is rethrown through Fail with the "tips:
// " prefix, while a TipFileException thrown inside read() passes through unchanged.
template <typename F> auto Guard(F&& read) {
    try {
        return read();
    } catch (const YAML::Exception& e) {
        Fail(e.what());
    }
}

} // namespace

TipFile TipManager::ReadIndex(std::string_view yaml) {
    return Guard([&] {
        TipFile file;
        const YAML::Node root = YAML::Load(std::string(yaml));
        CheckKeys(root, {"Tips"}, "the tips index");
        // "Tips:" with nothing after it is a valid index with no tips.
        if (const auto tips = root["Tips"]; tips && !tips.IsNull())
            for (const auto& node : tips) {
                CheckKeys(node, {"Title", "File", "Important", "Description"}, "a tip");
                Tip tip;
                Read(node, "Title", tip.Title);
                Read(node, "File", tip.File);
                Read(node, "Important", tip.Important);
                Read(node, "Description", tip.Description);
                file.Tips.push_back(std::move(tip));
            }
        return file;
    });
}

// Messages keep their file order, which LoadTips relies on when it looks for the first text
// message.
TipContent TipManager::ReadContent(std::string_view yaml) {
    return Guard([&] {
        TipContent content;
        const YAML::Node root = YAML::Load(std::string(yaml));
        CheckKeys(root, {"Msg"}, "a conversation");
        if (const auto messages = root["Msg"]; messages && !messages.IsNull())
            for (const auto& node : messages) {
                CheckKeys(node, {"Sender", "IsImage", "Content"}, "a message");
                TipMessage message;
                Read(node, "Sender", message.Sender);
                Read(node, "IsImage", message.IsImage);
                Read(node, "Content", message.Content);
                content.Msg.push_back(std::move(message));
            }
        return content;
    });
}

// The comparison is exact and case-sensitive: "system" has no avatar, "System" has one.
bool TipManager::HasAvatar(std::string_view sender) {
    return sender != "murmuro" && sender != "system" && sender != "me";
}

std::optional<std::string> TipManager::AvatarLocation(std::string_view sender) {
    if (!AVG::StoryText::IsSafeResourceName(sender))
        return std::nullopt;
    return "Murmuro/avatar_" + std::string(sender);
}

// Only the file name is checked; the language is appended as given. File "intro" with "fr" gives
// "Tips/Resources/intro_fr".
std::optional<std::string> TipManager::ContentLocation(std::string_view file, std::string_view language) {
    if (!AVG::StoryText::IsSafeResourceName(file))
        return std::nullopt;
    return "Tips/Resources/" + std::string(file) + "_" + std::string(language);
}

// LoadTips assigns a new value to this object, so references to single tips do not survive a
// reload.
TipFile& TipManager::Instance() {
    static TipFile file;
    return file;
}

std::optional<std::string>& TipManager::LoadError() {
    static std::optional<std::string> error;
    return error;
}

// Any tag starting with "zh" matches, such as "zh-TW", but "en" and "fr" must match in full:
// "en-US" gives nullopt.
std::optional<std::string> TipManager::TipLanguage(std::string_view tag) {
    if (tag.starts_with("zh") || tag == "yue")
        return "zh-cn";
    if (tag == "en" || tag == "fr")
        return std::string(tag);
    return std::nullopt;
}

void TipManager::LoadTips(std::string_view language, const std::function<std::string(const std::string&)>& readText) {
    // The old tips and the old error go first, so a failed reload cannot leave earlier tips
    // showing.
    Instance() = {};
    LoadError().reset();
    try {
        TipFile file = ReadIndex(readText("Tips/config_" + std::string(language)));
        for (auto& tip : file.Tips) {
            const auto location = ContentLocation(tip.File, language);
            if (!location)
                Fail("refused tip file name '" + tip.File + "'");
            const TipContent content = ReadContent(readText(*location));
            // Pictures in front are skipped: with IsImage values 1, 0, 0 the second message
            // becomes the preview, replacing any description from the index.
            const auto text = std::find_if(content.Msg.begin(), content.Msg.end(), [](const auto& m) { return m.IsImage == 0; });
            if (text == content.Msg.end())
                Fail("the tip '" + tip.File + "' has no text message");
            tip.Description = text->Content;
        }
        // Published only after every conversation has been read, so one bad tip leaves the list
        // empty rather than half filled.
        Instance() = std::move(file);
    } catch (const std::exception& e) {
        // A tips file error fails the tips only.
        LoadError() = e.what();
    }
}

} // namespace Story
