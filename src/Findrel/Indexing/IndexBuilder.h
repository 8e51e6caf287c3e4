// Findrel::Indexing::IndexBuilder: documents in, an index database file out.
#pragma once

#include "src/Findrel/Indexing/IndexService.h"
#include "src/Findrel/Storage/CorvikRepository.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Findrel::Indexing {

// Builds the index database that ships with the game (the chart catalogue's search index): name
// the indexes with their tokenizers, add each document's text to the indexes it belongs in, then
// Commit. Everything is written in one transaction into a file beside the target, which replaces
// the target only on Commit; a builder dropped before Commit leaves the target as it was and
// removes its partial file. The finished file is one self-contained SQLite database (mode 0644)
// that CorvikRepository reads. The target must not be open elsewhere while it is replaced.
class IndexBuilder {
public:
    explicit IndexBuilder(std::filesystem::path path);
    ~IndexBuilder();
    IndexBuilder(const IndexBuilder&) = delete;
    IndexBuilder& operator=(const IndexBuilder&) = delete;

    // Declares an index; std::invalid_argument when the name is taken.
    void AddIndex(std::string name, std::vector<std::shared_ptr<const Tokenizer::ITokenizer>> tokenizers);
    // Indexes content under documentId in the named index; std::invalid_argument for an index
    // that was not declared, std::logic_error after Commit.
    void AddDocument(std::string_view indexName, std::string_view documentId, std::string_view content);
    // Writes the file and moves it into place, replacing an older one.
    void Commit();

    const std::filesystem::path& Path() const { return path_; }

private:
    class BuildingRepository;
    void Abandon() noexcept;

    std::filesystem::path path_;
    std::filesystem::path partialPath_;
    std::shared_ptr<Storage::CorvikRepository> repository_;
    std::shared_ptr<BuildingRepository> building_;
    std::map<std::string, IndexService, std::less<>> indexes_;
    bool open_ = false;
};

} // namespace Findrel::Indexing
