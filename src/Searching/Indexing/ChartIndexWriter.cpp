// The prebuilt chart index database.
#include "src/Searching/Indexing/ChartIndexWriter.h"

#include "src/Findrel/Indexing/IndexBuilder.h"
#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/Searching/Indexing/ChartIndexes.h"

#include <stdexcept>
#include <unordered_set>

namespace Searching {

// Builds the database in passes: it refuses repeated ids, declares the database indexes, adds the
// texts index by index and commits. The id check comes first, so a repeat throws before a builder
// exists for path.
void ChartIndexWriter::Write(const std::vector<ChartDocument>& documents, const std::filesystem::path& path,
                             const std::string& locale) {
    std::unordered_set<std::string> ids;
    for (const auto& document : documents) {
        if (!ids.insert(document.Id).second) {
            throw std::invalid_argument("chart document \"" + document.Id + "\" is given twice");
        }
    }
    const auto tokenizers = SearchTokenizers::Make(locale);
    const auto indexes = ChartIndexes::Make(tokenizers);
    Findrel::Indexing::IndexBuilder builder(path);
    for (const auto& index : indexes) {
        if (index.Kept == ChartIndex::Store::Database) {
            builder.AddIndex(index.Name, index.Tokenizers);
        }
    }
    for (const auto& index : indexes) {
        // Memory indexes have an empty DocumentTexts, and calling it would throw
        // std::bad_function_call.
        if (index.Kept != ChartIndex::Store::Database) {
            continue;
        }
        for (const auto& document : documents) {
            for (const auto& text : index.DocumentTexts(document)) {
                // Leaves out texts with nothing to find, such as the one empty string that a
                // document without tags gives for its tag indexes.
                if (!Findrel::Tokenizer::Utf16::IsWhiteSpace(Findrel::Tokenizer::Utf16::FromUtf8(text))) {
                    builder.AddDocument(index.Name, document.Id, text);
                }
            }
        }
    }
    builder.Commit();
}

} // namespace Searching
