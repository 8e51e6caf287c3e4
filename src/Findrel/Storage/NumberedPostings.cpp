// Numbered postings as stored postings, and the numbering of document ids.
#include "src/Findrel/Storage/IIndexRepository.h"

namespace Findrel::Storage {

// Turns numbered postings back into stored rows, giving each the list's token id and its own copy
// of the document id, and hands out the document numbers those postings use. A number is the id's
// position in the deque.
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
    if (const auto it = numbers_.find(documentId); it != numbers_.end()) {
        return {it->second, &ids_[it->second]};
    }
    const auto number = static_cast<std::uint32_t>(ids_.size());
    const std::string& id = ids_.emplace_back(documentId);
    // Both containers must grow together. If the map insert fails, the id is taken back, or the
    // next new document would skip a number.
    try {
        // The key is a view of the kept id, not of the caller's text; appending to a deque does
        // not move its elements, so the view stays valid.
        numbers_.emplace(id, number);
    } catch (...) {
        ids_.pop_back();
        throw;
    }
    return {number, &id};
}

} // namespace Findrel::Storage
