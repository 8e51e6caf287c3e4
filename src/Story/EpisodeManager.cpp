// The story catalogue: exact-key YAML reading, linking, the script table and the unlock rules.
#include "src/Story/EpisodeManager.h"

#include "src/GameLock/GameLockConfigCsvVisitor.h"
#include "src/Format/Localizer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>
#include <yaml-cpp/yaml.h>

namespace Story {

namespace {

// Inside the try blocks below, the exception thrown here is neither a YAML nor a JSON nor a lock
// exception, so it passes their handlers and gets its prefix once.
[[noreturn]] void Fail(const std::string& message) {
    throw StoryCatalogueException("story catalogue: " + message);
}

// The node's keys must all be known, and the required ones present.
void CheckKeys(const YAML::Node& node, const std::set<std::string_view>& known, const std::set<std::string_view>& required,
               std::string_view what) {
    // The sets hold the exact spelling, so a misspelt optional key is an error instead of a silent
    // default. Mark().line counts from 0, hence the + 1 in the messages.
    if (!node.IsMap())
        Fail(fmt::format("{} must be a mapping (line {})", what, node.Mark().line + 1));
    for (const auto& item : node) {
        const auto key = item.first.as<std::string>();
        if (!known.contains(key))
            Fail(fmt::format("unknown key '{}' in {} (line {})", key, what, item.first.Mark().line + 1));
    }
    // Tests presence, not content: a required key with a null value passes, and Read then leaves
    // the field's default.
    for (const auto& key : required)
        if (!node[std::string(key)])
            Fail(fmt::format("{} lacks '{}' (line {})", what, key, node.Mark().line + 1));
}

// A missing or null value leaves into untouched, so the defaults in Episode and Chapter hold, such
// as Need 0. A value of the wrong type makes as<T> throw a YAML exception, which ReadCatalogue
// turns into a catalogue failure.
template <typename T> void Read(const YAML::Node& node, const char* key, T& into) {
    if (const auto value = node[key]; value && !value.IsNull())
        into = value.as<T>();
}

// A leading "@" marks a Localizer key; other text is used as written. Unlike LocalisedTitle, this
// does not split off arguments.
std::string Localised(const std::string& value) {
    if (!value.starts_with("@"))
        return value;
    return Format::Localizer::Get(std::string_view(value).substr(1));
}

// "@key::a::b" renders key with "0" = a and "1" = b.
std::string LocalisedTitle(const std::string& title) {
    if (!title.starts_with("@"))
        return title;
    std::vector<std::string> pieces;
    std::size_t start = 1;
    // For "@ep::3::x" the search starts at 1, past the "@", and cuts the pieces "ep", "3" and "x".
    // The last piece has no separator after it and runs to the end. A trailing "::" gives an empty
    // last piece.
    for (;;) {
        const auto at = title.find("::", start);
        pieces.push_back(title.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 2;
    }
    Format::TemplateArgs args;
    // Piece 0 is the key, so argument names lag the index by one: piece 1 is named "0" and piece 2
    // is named "1".
    for (std::size_t i = 1; i < pieces.size(); ++i)
        args.emplace_back(std::to_string(i - 1), pieces[i]);
    return Format::Localizer::Get(pieces[0], args);
}

} // namespace

// Bad JSON, a missing key and a value that is not a string all throw types derived from nlohmann's
// exception, so one handler covers them. Extra keys are ignored here, unlike in the YAML
// catalogue.
AVGStoryList AVGStoryList::Parse(std::string_view json) {
    AVGStoryList list;
    try {
        const auto document = nlohmann::json::parse(json);
        for (const auto& story : document.at("Stories"))
            list.Stories.push_back({story.at("Name").get<std::string>(), story.at("Data").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
        Fail(std::string("the story list cannot be read: ") + e.what());
    }
    return list;
}

// Builds the chapters and fills songTriggers along the way. A throw can leave songTriggers partly
// filled, which is why LoadEpisodes passes a local map and publishes it after success.
ScriptFile EpisodeManager::ReadCatalogue(std::string_view yaml,
                                         std::map<std::string, std::shared_ptr<Episode>, std::less<>>& songTriggers) {
    ScriptFile file;
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        CheckKeys(root, {"Chapters"}, {"Chapters"}, "the catalogue");
        if (!root["Chapters"].IsSequence())
            Fail("Chapters must be a list");
        for (const auto& chapterNode : root["Chapters"]) {
            CheckKeys(chapterNode, {"Title", "SubTitle", "ImmerseTag", "Cover", "Category", "HideImmerse", "Episodes"},
                      {"Title", "SubTitle", "Category", "Episodes"}, "a chapter");
            auto chapter = std::make_shared<Chapter>();
            Read(chapterNode, "Title", chapter->Title);
            Read(chapterNode, "SubTitle", chapter->SubTitle);
            Read(chapterNode, "ImmerseTag", chapter->ImmerseTag);
            Read(chapterNode, "Cover", chapter->Cover);
            Read(chapterNode, "Category", chapter->Category);
            Read(chapterNode, "HideImmerse", chapter->HideImmerse);
            // Localised texts are resolved once, while reading. Text fetched here stays as it is
            // until the catalogue is read again.
            chapter->Title = Localised(chapter->Title);
            chapter->SubTitle = Localised(chapter->SubTitle);
            chapter->Category = Localised(chapter->Category);
            if (!chapterNode["Episodes"].IsSequence())
                Fail("Episodes must be a list");
            for (const auto& node : chapterNode["Episodes"]) {
                CheckKeys(node,
                          {"Title", "Key", "Tip", "Need", "Cover", "IsAVG", "HideTitleBeforeUnlock", "ImmerseTag",
                           "SpecialCondition", "Conditions", "HideCharacter", "TriggerOnSong"},
                          {"Title"}, "an episode");
                auto episode = std::make_shared<Episode>();
                Read(node, "Title", episode->Title);
                Read(node, "Key", episode->Key);
                Read(node, "Tip", episode->Tip);
                Read(node, "Need", episode->Need);
                Read(node, "Cover", episode->Cover);
                Read(node, "IsAVG", episode->IsAVG);
                Read(node, "HideTitleBeforeUnlock", episode->HideTitleBeforeUnlock);
                Read(node, "SpecialCondition", episode->SpecialCondition);
                // Absent or null leaves the optional without a value, which is distinct from an
                // empty list, though neither gets a lock group below.
                if (const auto conditions = node["Conditions"]; conditions && !conditions.IsNull())
                    episode->Conditions = conditions.as<std::vector<std::string>>();
                Read(node, "HideCharacter", episode->HideCharacter);
                Read(node, "TriggerOnSong", episode->TriggerOnSong);
                // The chapter decides: a tag written on the episode has no effect.
                episode->ImmerseTag = chapter->ImmerseTag;
                // A plain back pointer: the chapter is owned by the ScriptFile. An episode kept
                // alive elsewhere, by the song triggers for example, does not keep its chapter
                // alive.
                episode->ParentChapter = chapter.get();
                // The map shares the same Episode object as the chapter. emplace does not
                // overwrite, so its second value is false when the song is already taken, and the
                // whole catalogue fails.
                if (!episode->TriggerOnSong.empty() && !songTriggers.emplace(episode->TriggerOnSong, episode).second)
                    Fail(fmt::format("two episodes are triggered by the song '{}'", episode->TriggerOnSong));
                episode->Title = LocalisedTitle(episode->Title);
                // The rows are joined into one CSV text with a line feed between them and none at
                // the end: rows "a" and "b" give "a\nb". With no rows the group stays null, which
                // IsUnlocked takes as no further lock.
                if (episode->Conditions && !episode->Conditions->empty()) {
                    std::string csv;
                    for (std::size_t i = 0; i < episode->Conditions->size(); ++i)
                        csv += (i ? "\n" : "") + (*episode->Conditions)[i];
                    episode->ParsedLockConfigGroup = std::make_shared<GameLock::GameLockConfigGroup>(
                        GameLock::GameLockConfigCsvVisitor::BuildFromCsv(csv));
                }
                chapter->Episodes.push_back(std::move(episode));
            }
            file.Chapters.push_back(std::move(chapter));
        }
    } catch (const YAML::Exception& e) {
        Fail(e.what());
    } catch (const GameLock::GameLockCsvException& e) {
        // A bad condition row fails the catalogue as bad YAML does, with the same prefix.
        Fail(e.what());
    }
    return file;
}

AVGStoryList& EpisodeManager::AvgStoryList() {
    static AVGStoryList list;
    return list;
}

ScriptFile& EpisodeManager::Instance() {
    static ScriptFile file;
    return file;
}

std::map<std::string, std::shared_ptr<Episode>, std::less<>>& EpisodeManager::SongEpisodeTriggers() {
    static std::map<std::string, std::shared_ptr<Episode>, std::less<>> triggers;
    return triggers;
}

std::optional<std::string>& EpisodeManager::LoadError() {
    static std::optional<std::string> error;
    return error;
}

// Clears the four shared values first and fills them at the end, so a reload that fails does not
// leave the former catalogue in use.
void EpisodeManager::LoadEpisodes(const std::function<std::string(const std::string&)>& readText) {
    AvgStoryList() = {};
    Instance() = {};
    SongEpisodeTriggers().clear();
    LoadError().reset();
    try {
        AVGStoryList list = AVGStoryList::Parse(readText("AVG/StoryList"));
        std::map<std::string, std::shared_ptr<Episode>, std::less<>> triggers;
        ScriptFile file = ReadCatalogue(readText("Localization/story"), triggers);
        // Published after both texts have been read and parsed. An error in the catalogue
        // therefore leaves the script list empty as well, not half of the pair.
        AvgStoryList() = std::move(list);
        Instance() = std::move(file);
        SongEpisodeTriggers() = std::move(triggers);
    } catch (const std::exception& e) {
        // One content error fails the story catalogue only: the game starts, the story screen
        // shows the error.
        LoadError() = e.what();
    }
}

// Scans chapters and episodes in file order, so with duplicate keys the earlier one wins. Keys are
// compared exactly.
std::shared_ptr<Episode> EpisodeManager::FindEpisode(std::string_view key) {
    for (const auto& chapter : Instance().Chapters)
        for (const auto& episode : chapter->Episodes)
            if (episode->Key == key)
                return episode;
    return nullptr;
}

// Each function may be unset. The rules then take the cautious answer: not read, no mark, boss
// locked, progress 0.
StoryUtils::Sources& StoryUtils::Current() {
    static Sources sources;
    return sources;
}

// A negative Need is the switch for a special rule. With Need 0 or more the answer is true and
// SpecialCondition is not looked at, even when it is written.
bool StoryUtils::IsMeetSpecialCondition(const Episode& episode) {
    if (episode.Need >= 0)
        return true;
    const auto& s = Current();
    auto mark = [&](std::string_view name) { return s.HasMark && s.HasMark(name); };
    auto boss = [&](std::string_view song) { return s.IsBossUnlocked && s.IsBossUnlocked(song, "Drizzle"); };
    const std::string& rule = episode.SpecialCondition;
    // These rules ask for the boss song unlocked at "Drizzle"; the group below asks for a mark of
    // the same name as the rule.
    if (rule == "contrasty_angels" || rule == "rei")
        return boss(rule);
    if (rule == "hyper_memories" || rule == "sheer_ice_torrent" || rule == "moonfall")
        return mark(rule);
    throw std::runtime_error("未知的特殊解锁条件。");
}

// An episode triggered by a song is decided by that alone: already read, or marked "song_trigger_"
// plus its Key. Need, special rule and conditions are skipped for it. Other episodes must pass all
// three.
bool StoryUtils::IsUnlocked(const Episode& episode) {
    const auto& s = Current();
    if (!episode.TriggerOnSong.empty())
        return (s.HasReadEpisode && s.HasReadEpisode(episode.Key)) ||
               (s.HasMark && s.HasMark("song_trigger_" + episode.Key));
    if (!IsMeetSpecialCondition(episode))
        return false;
    const double progress = s.GetImmerseProgress ? s.GetImmerseProgress(episode.ImmerseTag) : 0.0;
    // Need is in percent and progress is a fraction: Need 60 asks for 0.6. A special episode with
    // Need -1 compares with -0.01, so progress 0 passes. Written as a negated >= so that a NaN
    // progress counts as locked.
    if (!(progress >= episode.Need / 100.0))
        return false;
    return !episode.ParsedLockConfigGroup || episode.ParsedLockConfigGroup->IsMeetRequirement(false);
}

} // namespace Story
