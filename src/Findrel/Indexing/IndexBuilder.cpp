// Documents in, an index database file out.
#include "src/Findrel/Indexing/IndexBuilder.h"

#include <stdexcept>
#include <unordered_map>

namespace Findrel::Indexing {

// The database being built, with the ids of its tokens remembered: the builder is the file's only
// writer, so a token once looked up or added needs no second trip to the database.
class IndexBuilder::BuildingRepository : public Storage::IIndexRepository {
public:
    explicit BuildingRepository(Storage::CorvikRepository& database) : database_(database) {}

    // Ids are kept per index name, so the same word in two indexes has two entries. Only hits are
    // remembered: a stored miss would turn wrong as soon as AddToken adds the word.
    std::optional<Storage::TokenEntity> FindTokenByContent(std::string_view indexName,
                                                           std::string_view tokenValue) override {
        auto& ids = tokenIds_[std::string(indexName)];
        if (const auto found = ids.find(std::string(tokenValue)); found != ids.end()) {
            return Storage::TokenEntity{found->second, std::string(tokenValue)};
        }
        auto token = database_.FindTokenByContent(indexName, tokenValue);
        if (token) {
            ids.emplace(token->Content, token->ID);
        }
        return token;
    }
    Storage::TokenEntity AddToken(std::string_view indexName, std::string_view tokenValue) override {
        auto token = database_.AddToken(indexName, tokenValue);
        // Remembered at once, so the next lookup of this token is answered from the map.
        tokenIds_[std::string(indexName)].emplace(token.Content, token.ID);
        return token;
    }
    std::vector<Storage::DocumentTokenEntity> FindDocumentTokenByTokenId(std::string_view indexName,
                                                                         std::int64_t tokenId) override {
        return database_.FindDocumentTokenByTokenId(indexName, tokenId);
    }
    Storage::DocumentTokenEntity AddDocumentToken(std::string_view indexName, std::int64_t tokenId,
                                                  std::string_view documentId, std::int32_t startPosition,
                                                  std::int32_t endPosition) override {
        return database_.AddDocumentToken(indexName, tokenId, documentId, startPosition, endPosition);
    }

private:
    Storage::CorvikRepository& database_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::int64_t>> tokenIds_;
};

namespace {

// The database file and the journal files SQLite may keep beside it.
void RemoveDatabaseFiles(const std::filesystem::path& path) {
    // The error_code overload does not throw for a file that cannot be removed, and a missing one
    // is no error at all, so this can run at any stage.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
}

} // namespace

IndexBuilder::IndexBuilder(std::filesystem::path path)
    : path_(std::move(path)), partialPath_(path_.string() + ".partial") {
    // All writing goes to a file beside the target, for example songs.db.partial for songs.db, so
    // an existing index stays in place until Commit. Remains of an interrupted build are cleared
    // first.
    RemoveDatabaseFiles(partialPath_);
    repository_ = std::make_shared<Storage::CorvikRepository>(partialPath_.string(),
                                                             Storage::CorvikRepository::Building{});
    building_ = std::make_shared<BuildingRepository>(*repository_);
    try {
        repository_->Tokens().TokensInit();
        repository_->Tokens().BeginBatch();
        // Set only after BeginBatch has succeeded, so Abandon never ends a batch that was not
        // begun.
        open_ = true;
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup has to be done here.
        Abandon();
        throw;
    }
}

IndexBuilder::~IndexBuilder() {
    // After a successful Commit the partial file has already been renamed and open_ is false, so
    // this leaves the finished index alone. Dispose is then called a second time.
    Abandon();
}

void IndexBuilder::AddIndex(std::string name,
                            std::vector<std::shared_ptr<const Tokenizer::ITokenizer>> tokenizers) {
    if (indexes_.contains(name)) {
        throw std::invalid_argument("index \"" + name + "\" is declared twice");
    }
    // The key is a separate copy because name itself is moved into the service within the same
    // call, where the order of the arguments is not fixed.
    auto key = name;
    indexes_.emplace(std::move(key), IndexService(std::move(name), std::move(tokenizers), building_));
}

void IndexBuilder::AddDocument(std::string_view indexName, std::string_view documentId,
                               std::string_view content) {
    if (!open_) {
        throw std::logic_error("the index database is already written");
    }
    const auto found = indexes_.find(indexName);
    if (found == indexes_.end()) {
        throw std::invalid_argument("no index \"" + std::string(indexName) + "\"");
    }
    found->second.AddDocument(documentId, content);
}

void IndexBuilder::Commit() {
    if (!open_) {
        throw std::logic_error("the index database is already written");
    }
    try {
        repository_->Tokens().EndBatch(true);
        // Cleared as soon as the batch has ended, so a failure in a later step does not make
        // Abandon end it again.
        open_ = false;
        repository_->Tokens().Seal();
        // The database is closed before its file is moved into place.
        repository_->Dispose();
        // A journal left by an older file must not be applied to the new one.
        std::error_code ignored;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path_.string() + suffix, ignored);
        }
        // Until this rename a failure leaves the old database file where it was. After it the new
        // file stays, even if setting the permissions throws.
        std::filesystem::rename(partialPath_, path_);
        // A content file, read by whoever installs or runs the game (the store creates files 0600).
        using std::filesystem::perms;
        std::filesystem::permissions(path_, perms::owner_read | perms::owner_write | perms::group_read |
                                                perms::others_read);
    } catch (...) {
        Abandon();
        throw;
    }
}

void IndexBuilder::Abandon() noexcept {
    // Each step has its own try, so a failed rollback still lets the database be closed and the
    // partial files removed. Nothing may escape, as the destructor runs this too.
    try {
        if (open_) {
            repository_->Tokens().EndBatch(false);
        }
    } catch (...) {
    }
    open_ = false;
    try {
        if (repository_) {
            repository_->Dispose();
        }
    } catch (...) {
    }
    RemoveDatabaseFiles(partialPath_);
}

} // namespace Findrel::Indexing
