// Numbered postings as stored postings, and the numbering of document ids.
#include "src/Findrel/Storage/IIndexRepository.h"

namespace Findrel::Storage {

std::vector<DocumentTokenEntity> NumberedPostings::Entities() const {
    std::vector<DocumentTokenEntity> entities;
    entities.reserve(Rows.size());
    for (const NumberedPosting& row : Rows) {
        entities.push_back(
            DocumentTokenEntity{row.ID, TokenID, *row.DocumentID, row.StartPosition, row.EndPosition});
    }
    return entities;
}

std::pair<std::uint32_t, const std::string*> DocumentNumbering::Number(std::string_view documentId) {
    auto it = numbers_.find(documentId);
    if (it == numbers_.end()) {
        it = numbers_.emplace(std::string(documentId), static_cast<std::uint32_t>(numbers_.size())).first;
    }
    return {it->second, &it->first};
}

} // namespace Findrel::Storage
