// Searching::SongsSearchingService: the chart search over twenty named indexes — fourteen in the
// prebuilt index database, six built in memory from the catalogue's titles and artists — scored
// by matched tokens, index weights and phrase bonuses.
#pragma once

#include "src/Findrel/Storage/IIndexRepository.h"
#include "src/Searching/Indexing/ChartSlots.h"
#include "src/Searching/Indexing/TokenLookups.h"
#include "src/Searching/Model/IndexDescription.h"
#include "src/Searching/Model/SearchingContext.h"
#include "src/Searching/Storage/IcuTransliteratorTokenProcessor.h"
#include "src/Searching/Storage/SearchTokenizers.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Searching {

class SongsSearchingService {
public:
    // The delimiters of the basic and name tokenizers.
    static const std::vector<std::string>& Delimiters() { return SearchTokenizers::Delimiters(); }

    // Over the database at SearchingConfiguration::ChartDocumentsIndexingDbPath(), the configured
    // language and the catalogue as it is now.
    SongsSearchingService();
    // Over the database at databasePath (an absent file: the database indexes find nothing) and
    // the ICU segments of locale, with the catalogue as it is now.
    SongsSearchingService(const std::string& databasePath, const std::string& locale);
    ~SongsSearchingService();
    SongsSearchingService(const SongsSearchingService&) = delete;
    SongsSearchingService& operator=(const SongsSearchingService&) = delete;

    // The query split in the six ways the indexes read.
    SearchingContext MakeContext(std::string_view query) const;
    // The charts matching the query text, best first (ties by chart id).
    std::vector<SearchAggregate> Search(std::string_view query) const;
    // The same as (chart id, score) entries.
    std::vector<std::pair<std::string, double>> SearchEntries(std::string_view query) const;

    // The indexes by name, in creation order.
    const std::vector<std::pair<std::string, IndexDescription>>& Indexes() const { return indexing_; }
    // Whether the database indexes read a real index database.
    bool HasDatabase() const { return hasDatabase_; }

    // Closes the database and the transliterator; idempotent.
    void Dispose();

private:
    void MakeSearchingIndex();
    // Each list of a context with its distinct texts, worked out from the query's pieces.
    struct ContextLists;
    // Fills context with the query's split; lists (when given) with its lists' distinct texts.
    void FillContext(std::string_view query, SearchingContext& context, ContextLists* lists) const;

    std::vector<std::pair<std::string, IndexDescription>> indexing_;
    // What the scoring needs besides each index's description, in the order of indexing_.
    struct IndexStore {
        std::shared_ptr<Findrel::Storage::IIndexRepository> Repository;
        // The phrase bonus is ChartIndexes::PhraseBoost, a function of the run's length alone.
        bool PhraseByLength = false;
    };
    std::vector<IndexStore> stores_;
    // The catalogue's charts first, in catalogue order.
    std::unique_ptr<ChartSlots> slots_;
    std::unique_ptr<TokenLookups> lookups_;
    // Every weight and phrase bonus is a whole number, so a chart's score is exact in any order
    // of addition.
    bool wholeScores_ = false;
    std::shared_ptr<Findrel::Storage::IIndexRepository> corvikRepository_;
    std::shared_ptr<Findrel::Storage::IIndexRepository> inMemoryRepository_;
    SearchTokenizers tokenizers_;
    IcuTransliteratorTokenProcessor icuTransliteratorTokenProcessor_;
    bool hasDatabase_ = false;
    bool disposed_ = false;
};

} // namespace Searching
