// Story::TipManager: the tips chat's index and conversations (YAML, exact keys), read at start-up
// right after the story catalogue, with each tip's preview taken from its first text message.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Story {

class TipFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TipMessage {
    std::string Sender;
    int IsImage = 0; // 1: a picture; anything else: text
    std::string Content;
};

struct TipContent {
    std::vector<TipMessage> Msg;
};

struct Tip {
    std::string Title;
    std::string File;
    int Important = 0;
    std::string Description;
};

struct TipFile {
    std::vector<Tip> Tips;
};

class TipManager {
public:
    static TipFile ReadIndex(std::string_view yaml);
    static TipContent ReadContent(std::string_view yaml);
    // The senders without an avatar picture of their own.
    static bool HasAvatar(std::string_view sender);
    // "Murmuro/avatar_" + sender, refused (nullopt) for a name that could leave the folder.
    static std::optional<std::string> AvatarLocation(std::string_view sender);
    // "Tips/Resources/" + file + "_" + language, refused (nullopt) likewise.
    static std::optional<std::string> ContentLocation(std::string_view file, std::string_view language);

    // Loads "Tips/config_<language>" and every conversation through readText. A failure leaves no
    // tips and is kept in LoadError (the story screen shows it; the game starts).
    static void LoadTips(std::string_view language, const std::function<std::string(const std::string&)>& readText);
    static TipFile& Instance();
    static std::optional<std::string>& LoadError();
    // The tip file language of a game language tag: the Chinese languages read "zh-cn"; English and
    // French (our pack's languages) read their own; others have no tips (nullopt).
    static std::optional<std::string> TipLanguage(std::string_view languageTag);
};

} // namespace Story
