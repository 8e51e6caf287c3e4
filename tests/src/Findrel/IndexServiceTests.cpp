// The inverted index over memory and over an index database: documents in, first-match order out.
#include "FindrelTestSupport.h"

#include "src/Findrel/Indexing/IndexBuilder.h"
#include "src/Findrel/Indexing/IndexService.h"
#include "src/Findrel/Storage/CorvikRepository.h"
#include "src/Findrel/Storage/InMemoryRepository.h"
#include "src/Findrel/Tokenizer/BasicTokenizer.h"
#include "src/Findrel/Tokenizer/IcuTokenizer.h"

#include <sqlite3.h>

#include <map>
#include <random>

namespace {

using namespace Findrel::Indexing;
using namespace Findrel::Storage;
using namespace Findrel::Tokenizer;
using FindrelTest::T;

// A small title table in several scripts.
const std::vector<std::pair<std::string, std::string>> kTitles = {
    {"chart.hello", "Hello World"},    {"chart.end", "World's End Dancehall"},
    {"chart.tokyo", "東京テディベア"}, {"chart.privet", "Привет, мир"},
    {"chart.cafe", "Café du Monde"},   {"chart.again", "Hello Hello Again"},
};

// Splits on blanks, commas and round brackets, and yields lower-case tokens. The apostrophe is not
// a delimiter, so "World's" stays whole as "world's" at 0..6.
std::shared_ptr<const ITokenizer> NameTokenizer() {
    auto tokenizer = std::make_shared<BasicTokenizer>();
    tokenizer->SetDelimiters({" ", ",", "(", ")"});
    return tokenizer;
}

// The tokenizer's defaults cut words into overlapping pieces of three characters: "Abcd" gives
// "abc" at 0..2 and "bcd" at 1..3.
std::shared_ptr<const ITokenizer> TrigramTokenizer() {
    return std::make_shared<NGramTokenizer>();
}

// Japanese is written without blanks between words, so delimiters would leave a title such as the
// Tokyo one in a single piece; ICU finds the word boundaries instead.
std::shared_ptr<const ITokenizer> SegmentTokenizer() {
    return std::make_shared<IcuTokenizer>("ja");
}

// The three indexes of a title table, filled through one repository.
struct TitleIndexes {
    // All three services write to the same repository, and their index names alone keep their
    // tokens apart. IndexBuilder must declare the same names for a built file to answer through
    // this struct.
    explicit TitleIndexes(std::shared_ptr<IIndexRepository> repository)
        : names("titles_name", NameTokenizer(), repository),
          trigrams("titles_ngram3", TrigramTokenizer(), repository),
          segments("titles_segments", SegmentTokenizer(), repository) {}

    // Documents go in by the order of kTitles. The expected results depend on it, since postings
    // come back in the order they were added.
    void AddAll() {
        for (const auto& [id, title] : kTitles) {
            names.AddDocument(id, title);
            trigrams.AddDocument(id, title);
            segments.AddDocument(id, title);
        }
    }

    IndexService names;
    IndexService trigrams;
    IndexService segments;
};

// Repository makers: the same tests run over memory and over an index database file.
struct StoreKind {
    const char* name;
    // A plain function pointer is enough because the makers capture nothing; what they need from
    // the test, the folder, is passed in.
    std::shared_ptr<IIndexRepository> (*make)(const FindrelTest::TempFolder&);
};

// GoogleTest finds this overload by the argument's type and prints the store's name in failures
// instead of the struct's bytes.
void PrintTo(const StoreKind& c, std::ostream* out) {
    *out << c.name;
}

const StoreKind kMemory{"Memory", [](const FindrelTest::TempFolder&) -> std::shared_ptr<IIndexRepository> {
                            return std::make_shared<InMemoryRepository>();
                        }};
const StoreKind kDatabase{"Database",
                          [](const FindrelTest::TempFolder& folder) -> std::shared_ptr<IIndexRepository> {
                              auto repository = std::make_shared<CorvikRepository>(folder / "index.db");
                              // The file at this path is new, so its token storage has to be set
                              // up before documents are added. Files produced by IndexBuilder are
                              // opened further down without this call.
                              repository->Tokens().TokensInit();
                              return repository;
                          }};

// A store that numbers no documents, so that searches take the rows one by one.
class UnnumberedRepository : public IIndexRepository {
public:
    // Each override passes straight on to the in-memory store, so the rows are the same as in the
    // memory case and a difference in results can come only from how the search reads them.
    std::optional<TokenEntity> FindTokenByContent(std::string_view index, std::string_view value) override {
        return inner_.FindTokenByContent(index, value);
    }
    TokenEntity AddToken(std::string_view index, std::string_view value) override {
        return inner_.AddToken(index, value);
    }
    std::vector<DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view index,
                                                                std::int64_t id) override {
        return inner_.FindDocumentTokenByTokenId(index, id);
    }
    DocumentTokenEntity AddDocumentToken(std::string_view index, std::int64_t id, std::string_view document,
                                         std::int32_t start, std::int32_t end) override {
        return inner_.AddDocumentToken(index, id, document, start, end);
    }

private:
    InMemoryRepository inner_;
};

const StoreKind kUnnumbered{"Unnumbered",
                            [](const FindrelTest::TempFolder&) -> std::shared_ptr<IIndexRepository> {
                                return std::make_shared<UnnumberedRepository>();
                            }};

class IndexServiceTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // The maker needs the folder and the indexes need the repository, so the members must stay
    // declared in this order: C++ initialises them by declaration, not by the order written here.
    IndexServiceTest() : repository(GetParam().make(folder)), indexes(repository) { indexes.AddAll(); }

    // Declared first and so destroyed last: the indexes and the repository let go of the database
    // file before its folder is removed.
    FindrelTest::TempFolder folder;
    std::shared_ptr<IIndexRepository> repository;
    TitleIndexes indexes;
};

// Both the documents and the tokens within each are compared as sequences, so a right set in the
// wrong order fails.
struct QueryCase {
    std::vector<std::string> texts;
    std::vector<SearchResult> expected;
};

// A document's matched tokens: the first kept in place, more moved to the heap; appending one of
// its own tokens, copying and comparing keep every token in order.
TEST(MatchedTokenList, KeepsTokensInOrderInPlaceAndOnTheHeap) {
    // Sizes from 0 to 4 cover the empty list, the single token kept in place, the move to the heap
    // at the second, and growth after it.
    for (std::size_t n = 0; n <= 4; ++n) {
        MatchedTokenList list;
        std::vector<TokenModel> expected;
        for (std::size_t i = 0; i < n; ++i) {
            // The text is too long for the small-string buffer of the common standard libraries,
            // so each token owns heap memory and a careless move or copy of the list would show.
            const TokenModel token =
                T("a-token-longer-than-in-place-" + std::to_string(i), int(i), int(i) + 2);
            list.push_back(token);
            expected.push_back(token);
        }
        if (n > 0) {
            // The argument refers to an element inside the list itself. For n = 1 this is the very
            // push that moves the list to the heap, so the token must be copied before its old
            // place is given up.
            list.push_back(list[0]);
            expected.push_back(expected[0]);
        }
        const MatchedTokenList copy = list;
        EXPECT_EQ(list.ToVector(), expected) << n;
        EXPECT_EQ(copy, list) << n;
        EXPECT_EQ(std::vector<TokenModel>(copy.begin(), copy.end()), expected) << n;
        EXPECT_EQ(list.size(), expected.size());
    }
    // Both lists begin with the same token and differ in length alone, so equality has to look at
    // the size as well.
    EXPECT_FALSE(MatchedTokenList{T("a", 0, 0)} == (MatchedTokenList{T("a", 0, 0), T("a", 0, 0)}));
}

TEST_P(IndexServiceTest, FindsDocumentsInFirstMatchOrder) {
    // Positions are inclusive and count characters, not UTF-8 bytes: "café" takes five bytes but
    // ends at 3, and "мир" starts at 8, after six letters, a comma and a blank.
    const std::vector<QueryCase> cases = {
        {{"world"}, {{"chart.hello", {T("world", 6, 10)}}}},
        {{"hello"},
         {{"chart.hello", {T("hello", 0, 4)}}, {"chart.again", {T("hello", 0, 4), T("hello", 6, 10)}}}},
        // The document first matched by the first text comes first; later matches append.
        {{"again", "hello"},
         {{"chart.again", {T("again", 12, 16), T("hello", 0, 4), T("hello", 6, 10)}},
          {"chart.hello", {T("hello", 0, 4)}}}},
        {{"hello", "hello"},
         {{"chart.hello", {T("hello", 0, 4), T("hello", 0, 4)}},
          {"chart.again", {T("hello", 0, 4), T("hello", 6, 10), T("hello", 0, 4), T("hello", 6, 10)}}}},
        {{"мир"}, {{"chart.privet", {T("мир", 8, 10)}}}},
        {{"café", "monde"}, {{"chart.cafe", {T("café", 0, 3), T("monde", 8, 12)}}}},
        {{"world's"}, {{"chart.end", {T("world's", 0, 6)}}}},
        {{"never", "indexed"}, {}},
        {{"World"}, {}},
    };
    for (const auto& c : cases) {
        // Search looks its texts up as finished tokens and does not fold their case. "World"
        // therefore finds nothing, while the stored "world" is found.
        EXPECT_EQ(indexes.names.Search(c.texts), c.expected) << c.texts[0];
    }
}

TEST_P(IndexServiceTest, TrigramsFindPartsOfWords) {
    // In "Hello" the piece "ell" covers 1..3, and the second "Hello" of chart.again starts at 6,
    // which puts its piece at 7..9.
    const std::vector<std::string> query{"ell"};
    EXPECT_EQ(indexes.trigrams.Search(query),
              (std::vector<SearchResult>{{"chart.hello", {T("ell", 1, 3)}},
                                         {"chart.again", {T("ell", 1, 3), T("ell", 7, 9)}}}));
}

TEST_P(IndexServiceTest, SegmentsFindJapaneseWords) {
    std::vector<std::string> query;
    // The query is made by the index's own tokenizer, so the test holds however ICU divides the
    // word.
    for (const auto& token : indexes.segments.Tokenize("東京")) {
        query.push_back(token.Value);
    }
    const auto results = indexes.segments.Search(query);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].DocumentId, "chart.tokyo");
}

TEST_P(IndexServiceTest, EveryOccurrenceGetsItsOwnPosting) {
    const auto token = repository->FindTokenByContent("titles_name", "hello");
    ASSERT_TRUE(token);
    // A posting stands for one occurrence, not one document: "Hello Hello Again" contributes two
    // rows, after the row of chart.hello, which was added earlier.
    const auto postings = repository->FindDocumentTokenByTokenId("titles_name", token->ID);
    std::vector<std::string> documents;
    for (const auto& p : postings) {
        documents.push_back(p.DocumentID);
    }
    EXPECT_EQ(documents, (std::vector<std::string>{"chart.hello", "chart.again", "chart.again"}));
}

TEST_P(IndexServiceTest, IndexesOfOneRepositoryStayApart) {
    const std::vector<std::string> query{"hello"};
    // "hello" has five characters and the trigram index holds pieces of three, so a hit here would
    // have to come from the name index beside it.
    EXPECT_TRUE(indexes.trigrams.Search(query).empty());
    // This index uses the same tokenizer and repository but has no documents. If a lookup ignored
    // the index name, it would return the titles.
    IndexService other("artists", NameTokenizer(), repository);
    EXPECT_TRUE(other.Search(query).empty());
}

// Each parameterised test above runs once per store. GoogleTest takes the returned name into the
// test's name, so it must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, IndexServiceTest, ::testing::Values(kMemory, kDatabase, kUnnumbered),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndexService, TokenizersRunInListOrder) {
    IndexService index("titles", {NameTokenizer(), TrigramTokenizer()},
                       std::make_shared<InMemoryRepository>());
    // The whole word from the first tokenizer comes before all pieces from the second, so the
    // order follows the list of tokenizers and not the positions in the text.
    EXPECT_EQ(index.Tokenize("Abcd"), (std::vector{T("abcd", 0, 3), T("abc", 0, 2), T("bcd", 1, 3)}));
}

TEST(IndexService, PostingsOfTwoTextsMergeInFirstMatchOrder) {
    auto repository = std::make_shared<InMemoryRepository>();
    IndexService index("titles", NameTokenizer(), repository);
    // Linking tokens directly skips the tokenizer, so the test chooses which postings exist and
    // where they stand.
    index.LinkDocumentToToken("A", std::vector{T("x", 0, 0)});
    index.LinkDocumentToToken("B", std::vector{T("x", 1, 1), T("y", 3, 3)});
    index.LinkDocumentToToken("C", std::vector{T("y", 2, 2)});
    const std::vector<std::string> query{"x", "y"};
    // "x" brings in A and then B. "y" meets B again and appends to the tokens it already has, then
    // adds C as a new result.
    EXPECT_EQ(index.Search(query),
              (std::vector<SearchResult>{
                  {"A", {T("x", 0, 0)}}, {"B", {T("x", 1, 1), T("y", 3, 3)}}, {"C", {T("y", 2, 2)}}}));
    // Postings added after a search are found by the next one.
    index.LinkDocumentToToken("D", std::vector{T("y", 5, 5)});
    index.LinkDocumentToToken("A", std::vector{T("y", 4, 4)});
    // A comes last although it was the first document in the repository, because its "y" was
    // linked last: postings set the order, not documents.
    EXPECT_EQ(
        index.Search(std::vector<std::string>{"y"}),
        (std::vector<SearchResult>{
            {"B", {T("y", 3, 3)}}, {"C", {T("y", 2, 2)}}, {"D", {T("y", 5, 5)}}, {"A", {T("y", 4, 4)}}}));
}

// Every query of the title table, answered by memory and by the database built with IndexBuilder.
TEST(IndexBuilder, DatabaseFileAnswersAsMemoryDoes) {
    FindrelTest::TempFolder folder;
    const auto path = folder.Path() / "chart_documents_indexing.db";
    {
        IndexBuilder builder(path);
        builder.AddIndex("titles_name", {NameTokenizer()});
        builder.AddIndex("titles_ngram3", {TrigramTokenizer()});
        builder.AddIndex("titles_segments", {SegmentTokenizer()});
        for (const auto& [id, title] : kTitles) {
            for (const char* index : {"titles_name", "titles_ngram3", "titles_segments"}) {
                builder.AddDocument(index, id, title);
            }
        }
        // Nothing may appear under the final name before Commit, so that a reader never meets a
        // half-built index there.
        EXPECT_FALSE(std::filesystem::exists(path));
        builder.Commit();
    }
    // One self-contained file, nothing beside it, readable by whoever installs the game.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));

    TitleIndexes memory(std::make_shared<InMemoryRepository>());
    memory.AddAll();
    // This side is not filled with AddAll: its postings are already in the file, and adding the
    // titles again would double them.
    TitleIndexes database(std::make_shared<CorvikRepository>(path.string()));
    for (const auto& [id, title] : kTitles) {
        // Taking the queries from the titles' own tokens asks for each indexed word, so no posting
        // list goes unchecked.
        for (const auto& token : memory.names.Tokenize(title)) {
            const std::vector<std::string> query{token.Value};
            EXPECT_EQ(database.names.Search(query), memory.names.Search(query)) << token.Value;
        }
        for (const auto& token : memory.trigrams.Tokenize(title)) {
            const std::vector<std::string> query{token.Value};
            EXPECT_EQ(database.trigrams.Search(query), memory.trigrams.Search(query)) << token.Value;
        }
        for (const auto& token : memory.segments.Tokenize(title)) {
            const std::vector<std::string> query{token.Value};
            EXPECT_EQ(database.segments.Search(query), memory.segments.Search(query)) << token.Value;
        }
    }
}

// Random titles of a few syllable words (so that words repeat, one in most titles: its postings
// span several reads of a list) and random queries of one to three words, known or not: the built
// database answers as memory does, read afresh for each query and from what it kept.
TEST(IndexBuilder, RandomQueriesAnswerAsMemoryDoes) {
    // The fixed seed gives the same titles and queries on each run with a given standard library,
    // so a failure can be repeated.
    std::mt19937 random(29);
    const std::vector<std::string> syllables = {"ka", "ri", "to", "ne", "星", "夜", "мо"};
    // One or two of seven syllables make at most 7 + 49 = 56 different words, so across 700 titles
    // they are bound to repeat. None of them can spell "common" or "absent".
    auto word = [&] {
        std::string w;
        for (int s = std::uniform_int_distribution(1, 2)(random); s > 0; --s)
            w += syllables[std::uniform_int_distribution<std::size_t>(0, syllables.size() - 1)(random)];
        return w;
    };
    std::vector<std::pair<std::string, std::string>> titles;
    for (int i = 0; i < 700; ++i) {
        // All 700 titles end in "common" and every fourth also begins with it, which gives that
        // token 700 + 175 = 875 postings.
        std::string title = i % 4 == 0 ? "common" : word();
        for (int w = std::uniform_int_distribution(0, 3)(random); w > 0; --w)
            title += " " + word();
        title += " common";
        titles.emplace_back("chart." + std::to_string(i) + ".a-rather-long-document-id", title);
    }
    FindrelTest::TempFolder folder;
    const auto path = folder.Path() / "index.db";
    {
        IndexBuilder builder(path);
        builder.AddIndex("titles", {NameTokenizer()});
        for (const auto& [id, title] : titles)
            builder.AddDocument("titles", id, title);
        builder.Commit();
    }
    auto memory = std::make_shared<InMemoryRepository>();
    IndexService inMemory("titles", NameTokenizer(), memory);
    for (const auto& [id, title] : titles)
        inMemory.AddDocument(id, title);
    auto stored = std::make_shared<CorvikRepository>(path.string());
    IndexService database("titles", NameTokenizer(), stored);
    for (int q = 0; q < 300; ++q) {
        std::vector<std::string> query;
        // For a multiple of 7 all the words are "common", so a query may repeat it up to three
        // times; for other multiples of 11 they are all unknown. The rest are drawn at random.
        for (int w = std::uniform_int_distribution(1, 3)(random); w > 0; --w)
            query.push_back(q % 7 == 0 ? "common" : q % 11 == 0 ? "absent" : word());
        const auto expected = inMemory.Search(query);
        SCOPED_TRACE(::testing::PrintToString(query));
        // Tokens() is called for its side effect alone. Queries with an even number start with
        // nothing kept, and the odd ones can use what the query before them read.
        if (q % 2 == 0)
            stored->Tokens(); // forgets what it read
        EXPECT_EQ(database.Search(query), expected);
    }
}

// A file sealed before postings were packed (its rows only) is searched from its rows, and a
// posting added to a sealed file is found with the packed ones: both answer as memory does.
TEST(IndexBuilder, FilesWithoutPackedPostingsAndLaterPostingsAnswerAsMemoryDoes) {
    FindrelTest::TempFolder folder;
    const auto build = [&](const std::string& name) {
        const auto path = folder.Path() / name;
        IndexBuilder builder(path);
        builder.AddIndex("titles_name", {NameTokenizer()});
        for (const auto& [id, title] : kTitles)
            builder.AddDocument("titles_name", id, title);
        // The builder must commit before it goes out of scope, because a build that is dropped
        // does not reach its path.
        builder.Commit();
        return path.string();
    };
    const std::string rowsOnly = build("rows-only.db");
    {
        // The tables are dropped over a plain SQLite connection, which is closed again before the
        // repository opens the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(rowsOnly.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE findrel_packed_postings; DROP TABLE findrel_documents;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string packed = build("packed.db");
    auto memory = std::make_shared<InMemoryRepository>();
    // One memory index serves as the reference for both files, so it must hold the same documents
    // as each of them when its turn comes.
    IndexService inMemory("titles_name", NameTokenizer(), memory);
    for (const auto& [id, title] : kTitles)
        inMemory.AddDocument(id, title);
    for (const std::string& path : {rowsOnly, packed}) {
        SCOPED_TRACE(path);
        auto stored = std::make_shared<CorvikRepository>(path);
        IndexService database("titles_name", NameTokenizer(), stored);
        // Added after sealing: its token's postings are read from the rows from then on.
        database.AddDocument("later", kTitles.begin()->second);
        // Memory takes the extra document on the first pass only; adding it again for the packed
        // file would give it twice the postings. This relies on rowsOnly standing first in the
        // loop's list.
        if (path == rowsOnly)
            inMemory.AddDocument("later", kTitles.begin()->second);
        for (const auto& [id, title] : kTitles)
            for (const auto& token : inMemory.Tokenize(title)) {
                // "later" repeats the title "Hello World", so "hello" and "world" each gain a
                // posting at the end of their lists, while the other tokens must answer as before.
                const std::vector<std::string> query{token.Value};
                EXPECT_EQ(database.Search(query), inMemory.Search(query)) << token.Value;
            }
        stored->Tokens(); // read afresh: the same answers
        for (const auto& [id, title] : kTitles)
            for (const auto& token : inMemory.Tokenize(title)) {
                const std::vector<std::string> query{token.Value};
                EXPECT_EQ(database.Search(query), inMemory.Search(query)) << token.Value;
            }
    }
}

TEST(IndexBuilder, DroppedBuildLeavesTheOldFile) {
    FindrelTest::TempFolder folder;
    const auto path = folder.Path() / "index.db";
    {
        IndexBuilder builder(path);
        builder.AddIndex("titles", {NameTokenizer()});
        builder.AddDocument("titles", "chart.old", "Old Song");
        builder.Commit();
    }
    {
        // This builder is destroyed at the end of the block without a Commit, so "New Song" must
        // leave no trace.
        IndexBuilder builder(path);
        builder.AddIndex("titles", {NameTokenizer()});
        builder.AddDocument("titles", "chart.new", "New Song");
    }
    // A single entry in the folder means that the dropped build also cleared away whatever it had
    // written beside the old file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    CorvikRepository repository(path.string());
    EXPECT_TRUE(repository.FindTokenByContent("titles", "old"));
    EXPECT_FALSE(repository.FindTokenByContent("titles", "new"));
}

TEST(IndexBuilder, RefusesUndeclaredIndexesAndLateDocuments) {
    FindrelTest::TempFolder folder;
    IndexBuilder builder(folder.Path() / "index.db");
    builder.AddIndex("titles", {NameTokenizer()});
    // A repeated index name and an undeclared one are bad arguments and are refused on the spot.
    // The builder stays usable, as the Commit below shows.
    EXPECT_THROW(builder.AddIndex("titles", {NameTokenizer()}), std::invalid_argument);
    EXPECT_THROW(builder.AddDocument("artists", "chart.a", "Someone"), std::invalid_argument);
    builder.Commit();
    // After Commit the builder is finished: neither another document nor a second Commit is
    // accepted, even for an index that was declared.
    EXPECT_THROW(builder.AddDocument("titles", "chart.a", "Late"), std::logic_error);
    EXPECT_THROW(builder.Commit(), std::logic_error);
}

} // namespace
