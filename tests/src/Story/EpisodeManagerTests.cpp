// The story catalogue and the unlock rules.
#include "src/Story/EpisodeManager.h"

#include "src/Format/Localizer.h"
#include "src/GameLock/GameLockSources.h"

#include <gtest/gtest.h>

#include <set>

using namespace Story;

namespace {

// Renders "key(0=a,1=b)".
class ArgsLocalizer : public Format::Localizer::Backend {
public:
    // The argument list is appended when there is at least one argument, so a bare key and a key
    // with arguments give different text: "ep" stays "ep", while "ep" with two arguments becomes
    // "ep(0=5,1=The station)".
    std::string Get(std::string_view key, const Format::TemplateArgs& args) override {
        std::string out(key);
        if (!args.empty()) {
            out += "(";
            // The comma goes before each argument except the first, so the list has no trailing
            // separator.
            for (std::size_t i = 0; i < args.size(); ++i)
                out += (i ? "," : "") + args[i].first + "=" + args[i].second;
            out += ")";
        }
        return out;
    }
    // Templates come back untouched, so a test that reaches this method sees its own input.
    std::string RenderTemplate(std::string_view text) override { return std::string(text); }
};

// Holds a reference to the fixture's mark set rather than a copy, so a mark inserted after
// installation counts at the next query. The set must therefore outlive this object's use.
class MarksSave : public GameLock::SaveSource {
public:
    explicit MarksSave(std::set<std::string, std::less<>>& marks) : marks_(marks) {}
    bool HasMark(std::string_view mark) const override { return marks_.contains(mark); }

private:
    std::set<std::string, std::less<>>& marks_;
};

// Replaces the localizer, the save source and the StoryUtils hooks with ones backed by plain
// containers. A test changes a container and asks again; nothing has to be installed a second
// time.
class Catalogue : public ::testing::Test {
protected:
    Catalogue() {
        Format::Localizer::Install(std::make_shared<ArgsLocalizer>());
        // This save source and the HasMark hook below look at the same set, so a test inserts a
        // mark once, whichever of the two a rule consults.
        GameLock::InstallSave(std::make_shared<MarksSave>(marks));
        auto& s = StoryUtils::Current();
        s.HasReadEpisode = [this](std::string_view key) { return read.contains(key); };
        s.HasMark = [this](std::string_view mark) { return marks.contains(mark); };
        // Progress is a fraction while an episode's Need is a percentage: 0.5 here meets a Need of
        // 50. A tag with no entry counts as 0.0, meaning nothing has been immersed yet.
        s.GetImmerseProgress = [this](std::string_view tag) {
            const auto found = progress.find(tag);
            return found == progress.end() ? 0.0 : found->second;
        };
        // Song and difficulty are joined with a hyphen, so the set holds entries such as
        // "rei-Drizzle". A boss unlocked on one difficulty says nothing about another.
        s.IsBossUnlocked = [this](std::string_view song, std::string_view difficulty) {
            return bosses.contains(std::string(song) + "-" + std::string(difficulty));
        };
    }
    // The hooks capture this and the save source refers to marks. Both are dropped in the
    // destructor body, which runs before the members are destroyed, so no global is left pointing
    // into a finished test.
    ~Catalogue() override {
        Format::Localizer::Install(nullptr);
        GameLock::InstallSave(nullptr);
        StoryUtils::Current() = {};
    }

    // The trigger map belongs to the fixture, so successive reads within one test are handed the
    // same map.
    ScriptFile Read(const std::string& yaml) { return EpisodeManager::ReadCatalogue(yaml, triggers); }

    // Turns a refusal into its message. A catalogue that is accepted gives an empty string, which
    // cannot contain the fragment a case looks for, so the case then fails. Exceptions of another
    // type pass through and fail the test themselves.
    std::string Error(const std::string& yaml) {
        try {
            Read(yaml);
        } catch (const StoryCatalogueException& e) {
            return e.what();
        }
        return "";
    }

    // The transparent comparator std::less<> lets the hooks look up a string_view directly,
    // without building a std::string for each query.
    std::set<std::string, std::less<>> read, marks, bosses;
    std::map<std::string, double, std::less<>> progress;
    std::map<std::string, std::shared_ptr<Episode>, std::less<>> triggers;
};

// One chapter whose episodes each take a different route to being unlocked: a has no need, b needs
// immersion, c has a special rule, d waits for a song, and e needs both immersion and a condition.
// The tests address them by position, so inserting or reordering episodes breaks their indexes.
const char* const sample = R"(Chapters:
  - Title: "@ch.title"
    SubTitle: Part One
    Category: "@ch.category"
    ImmerseTag: ch1
    Episodes:
      - Title: "@ep::5::The station"
        Key: a
        Need: 0
        IsAVG: true
        ImmerseTag: ignored
      - Title: "@ep"
        Key: b
        Need: 50
      - Title: Plain title
        Key: c
        Need: -1
        SpecialCondition: moonfall
      - Title: Song
        Key: d
        Need: 90
        TriggerOnSong: song-1
      - Title: Both
        Key: e
        Need: 30
        Conditions: ["READ_STORY,Episode::a"]
)";

TEST_F(Catalogue, ReadsAndLinksChaptersAndEpisodes) {
    const auto file = Read(sample);
    // A fatal assertion, because the next line indexes the list.
    ASSERT_EQ(file.Chapters.size(), 1u);
    const auto& chapter = *file.Chapters[0];
    // The leading "@" marks a localisation key and is stripped before the lookup. "Part One" has
    // none and is kept as written.
    EXPECT_EQ(chapter.Title, "ch.title");
    EXPECT_EQ(chapter.SubTitle, "Part One");
    EXPECT_EQ(chapter.Category, "ch.category");
    ASSERT_EQ(chapter.Episodes.size(), 5u);
    // "@ep::5::The station" is split at "::" into the key "ep" and the positional arguments 0=5
    // and 1=The station. The next title has no arguments, so its key comes back alone.
    EXPECT_EQ(chapter.Episodes[0]->Title, "ep(0=5,1=The station)");
    EXPECT_EQ(chapter.Episodes[1]->Title, "ep");
    EXPECT_EQ(chapter.Episodes[2]->Title, "Plain title");
    for (const auto& episode : chapter.Episodes) {
        // The chapter's tag is given to its episodes and replaces the "ignored" that episode a
        // carries in the text.
        EXPECT_EQ(episode->ImmerseTag, "ch1");
        EXPECT_EQ(episode->ParentChapter, &chapter);
    }
    EXPECT_TRUE(chapter.Episodes[0]->IsAVG);
    // Compares shared pointers, so the trigger map must hold the very episode of the chapter and
    // not an equal copy.
    EXPECT_EQ(triggers.at("song-1"), chapter.Episodes[3]);
    // Only episode e lists Conditions. An episode without them keeps a null group, so code that
    // evaluates the group has to allow for null.
    EXPECT_NE(chapter.Episodes[4]->ParsedLockConfigGroup, nullptr);
    EXPECT_EQ(chapter.Episodes[0]->ParsedLockConfigGroup, nullptr);
}

TEST_F(Catalogue, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        std::string yaml;
        const char* contains;
    };
    // A valid chapter up to its episode list. Cases append an episode indented by six spaces, so
    // what is refused lies in that episode and not in the chapter around it.
    const std::string chapterHead = "Chapters:\n  - Title: t\n    SubTitle: s\n    Category: c\n    Episodes:\n";
    for (const Case& c : {
             // The first row names Case because a list of bare braces gives the loop no element
             // type to deduce; the later rows then convert to it.
             Case{"unknown_root_key", "Chapter: []\n", "unknown key 'Chapter'"},
             {"unknown_chapter_key", "Chapters:\n  - Title: t\n    SubTitle: s\n    Category: c\n    Episodes: []\n    Colour: red\n",
              "unknown key 'Colour' in a chapter"},
             {"unknown_episode_key", chapterHead + "      - Title: x\n        Keys: a\n", "unknown key 'Keys' in an episode"},
             {"chapter_without_category", "Chapters:\n  - Title: t\n    SubTitle: s\n    Episodes: []\n", "a chapter lacks 'Category'"},
             {"episode_without_title", chapterHead + "      - Key: a\n", "an episode lacks 'Title'"},
             {"duplicate_song_trigger",
              chapterHead + "      - Title: x\n        Key: a\n        TriggerOnSong: s\n      - Title: y\n        Key: b\n        TriggerOnSong: s\n",
              "two episodes are triggered by the song 's'"},
             {"bad_condition_row", chapterHead + "      - Title: x\n        Conditions: [\"NOT_A_RULE\"]\n", "not acceptable primitive"},
             {"bad_number", chapterHead + "      - Title: x\n        Need: lots\n", "story catalogue: "},
             {"not_yaml", "Chapters: [\n", "story catalogue: "},
         }) {
        // Number and YAML errors are compared by the "story catalogue: " prefix alone, which
        // leaves the wording of the rest free. It also shows that they arrive as
        // StoryCatalogueException, since Error catches no other type.
        const std::string message = Error(c.yaml);
        EXPECT_NE(message.find(c.contains), std::string::npos) << c.name << ": " << message;
    }
}

// The steps share one fixture and build on each other, so their order matters: marks and progress
// set for one episode are still there for the next unless they are erased. The episodes are read
// once, which shows that IsUnlocked works from the current state at each call.
TEST_F(Catalogue, UnlockRulesInTheirOrder) {
    const auto file = Read(sample);
    const auto& e = file.Chapters[0]->Episodes;
    // Need 0: unlocked from the start; Need 50 at exactly 0.5: unlocked.
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[0]));
    // No progress is recorded for ch1 yet, so it counts as 0 against a Need of 50.
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[1]));
    progress["ch1"] = 0.5;
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[1]));
    // The episode's own tag in the file is ignored.
    progress.erase("ch1");
    // Full progress under the tag "ignored" leaves b locked, because b is measured by ch1, which
    // has just been erased.
    progress["ignored"] = 1;
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[1]));
    // A special rule: immersion is irrelevant.
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[2]));
    // The mark alone is enough; ch1 has no progress at this point.
    marks.insert("moonfall");
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[2]));
    // Song-triggered: locked whatever the immersion, until read or marked.
    progress["ch1"] = 1;
    // Progress of 1 is well above the Need of 90, so it is the song trigger that keeps d locked.
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[3]));
    // The mark's name is "song_trigger_" followed by the episode's Key, here d.
    marks.insert("song_trigger_d");
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[3]));
    marks.erase("song_trigger_d");
    // The mark was erased first, so this shows that having read the episode is enough by itself.
    read.insert("d");
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[3]));
    // Need and conditions both.
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[4]));
    // The condition READ_STORY,Episode::a is met by the mark "episode_a_read". The read set
    // contains just d here, so it plays no part. Progress is still 1, which covers the Need of 30.
    marks.insert("episode_a_read");
    EXPECT_TRUE(StoryUtils::IsUnlocked(*e[4]));
    // The condition still holds, but 0.2 is below the required 30 percent, so the episode locks
    // again.
    progress["ch1"] = 0.2;
    EXPECT_FALSE(StoryUtils::IsUnlocked(*e[4]));
}

TEST_F(Catalogue, EverySpecialRule) {
    struct Case {
        const char* rule;
        const char* grant; // a mark, or "boss:<song>"
    };
    for (const Case& c : {Case{"contrasty_angels", "boss:contrasty_angels"}, {"hyper_memories", "hyper_memories"},
                          {"sheer_ice_torrent", "sheer_ice_torrent"}, {"moonfall", "moonfall"}, {"rei", "boss:rei"}}) {
        Episode episode;
        episode.Need = -1;
        episode.SpecialCondition = c.rule;
        // Cleared for each row, so that a grant from an earlier rule cannot satisfy the next one.
        marks.clear();
        bosses.clear();
        EXPECT_FALSE(StoryUtils::IsMeetSpecialCondition(episode)) << c.rule;
        const std::string grant = c.grant;
        if (grant.starts_with("boss:")) {
            // substr(5) drops "boss:", leaving the song. The boss is first unlocked on Sprinkle,
            // which must not count, and then on Drizzle, which must.
            bosses.insert(grant.substr(5) + "-Sprinkle");
            EXPECT_FALSE(StoryUtils::IsMeetSpecialCondition(episode)) << c.rule << " needs Drizzle";
            bosses.insert(grant.substr(5) + "-Drizzle");
        } else {
            marks.insert(grant);
        }
        EXPECT_TRUE(StoryUtils::IsMeetSpecialCondition(episode)) << c.rule;
        // The episode has no chapter, so a Need of -1 has to be decided by the special rule
        // without any immersion tag.
        EXPECT_TRUE(StoryUtils::IsUnlocked(episode)) << c.rule;
    }
    Episode unknown;
    unknown.Need = -1;
    // An empty rule is refused just like an unknown name: a Need of -1 demands a rule that is
    // recognised.
    for (const char* rule : {"", "sunrise"}) {
        unknown.SpecialCondition = rule;
        try {
            StoryUtils::IsMeetSpecialCondition(unknown);
            ADD_FAILURE() << "'" << rule << "' was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "未知的特殊解锁条件。");
        }
    }
    // SpecialCondition still holds "sunrise" from the loop, yet nothing is thrown: with a Need of
    // 0 the rule is not looked at and the condition counts as met.
    unknown.Need = 0;
    EXPECT_TRUE(StoryUtils::IsMeetSpecialCondition(unknown));
}

TEST_F(Catalogue, AContentErrorFailsOnlyTheCatalogueAndIsKept) {
    // The reader stands in for the game's files. The story list is JSON and the catalogue is YAML,
    // and the location decides which one is returned.
    EpisodeManager::LoadEpisodes([](const std::string& location) -> std::string {
        if (location == "AVG/StoryList")
            return R"({"Stories": [{"Name": "a", "Data": "AVG/Scripts/a"}]})";
        return sample;
    });
    EXPECT_FALSE(EpisodeManager::LoadError());
    EXPECT_EQ(EpisodeManager::AvgStoryList().Stories.size(), 1u);
    EXPECT_NE(EpisodeManager::FindEpisode("e"), nullptr);
    EXPECT_EQ(EpisodeManager::FindEpisode("zzz"), nullptr);
    EXPECT_EQ(EpisodeManager::SongEpisodeTriggers().size(), 1u);

    // The second load runs on top of the first one's results, so the empty chapters and triggers
    // checked below show that a failed load clears the old catalogue instead of leaving it in
    // place.
    EpisodeManager::LoadEpisodes([](const std::string& location) -> std::string {
        if (location == "AVG/StoryList")
            return R"({"Stories": []})";
        return "Chapters:\n  - Title: t\n    SubTitle: s\n    Category: c\n    Episodes:\n      - Title: x\n        Tipp: y\n";
    });
    // The error is kept for the caller to query; LoadEpisodes itself returns normally. The
    // assertion is fatal because the next line dereferences the optional.
    ASSERT_TRUE(EpisodeManager::LoadError());
    EXPECT_NE(EpisodeManager::LoadError()->find("unknown key 'Tipp'"), std::string::npos);
    EXPECT_TRUE(EpisodeManager::Instance().Chapters.empty());
    EXPECT_TRUE(EpisodeManager::SongEpisodeTriggers().empty());
}

} // namespace
