// Tweska::BuiltinUI::VexGridViewProxy: cuts a flat list of items into rows of a fixed number of columns for a
// list view.
#pragma once

#include "src/Tweska/Core/VexListView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tweska::BuiltinUI {

// Feeds a vertical list view with rows of columnCount items: each row is a
// shared vector of T and is also the data item of one outer row (a
// VexSubGridView shows it). Add grows a short last row in place; Remove moves
// the following items one place back. A column count below 1 is refused with
// std::invalid_argument.
template <typename T> class VexGridViewProxy {
public:
    using Row = std::vector<T>;

    VexGridViewProxy(Core::VexListView& listView, std::int32_t columnCount) : chargedListView_(&listView) {
        Check(columnCount);
        columnCount_ = columnCount;
    }

    std::int32_t ColumnCount() const { return columnCount_; }
    // The rows in order; each is the data item of one outer row.
    const std::vector<std::shared_ptr<Row>>& Rows() const { return listSegments_; }

    // Replaces everything: clears the outer list and cuts items into rows.
    void Set(const std::vector<T>& items) {
        chargedListView_->Clear();
        listSegments_.clear();
        const auto columns = static_cast<std::size_t>(columnCount_);
        for (std::size_t i = 0; i < items.size(); i += columns) {
            const std::size_t length = std::min(columns, items.size() - i);
            auto row = std::make_shared<Row>(items.begin() + static_cast<std::ptrdiff_t>(i),
                                             items.begin() + static_cast<std::ptrdiff_t>(i + length));
            chargedListView_->Add(row);
            listSegments_.push_back(std::move(row));
        }
    }

    // Cuts the same items again with another column count.
    void SetColumnCount(std::int32_t columnCount) {
        Check(columnCount);
        std::vector<T> all;
        for (const auto& row : listSegments_)
            all.insert(all.end(), row->begin(), row->end());
        columnCount_ = columnCount;
        Set(all);
    }

    // Appends to a short last row (its outer row shows it when next redrawn), or starts a new row.
    void Add(T item) {
        if (!listSegments_.empty() && listSegments_.back()->size() < static_cast<std::size_t>(columnCount_)) {
            listSegments_.back()->push_back(std::move(item));
            return;
        }
        auto row = std::make_shared<Row>();
        row->push_back(std::move(item));
        chargedListView_->Add(row);
        listSegments_.push_back(std::move(row));
    }

    // Removes the first occurrence of item in each row, moving the later
    // items back; rows that become empty stay and the outer list is not told.
    void Remove(const T& item) {
        for (std::size_t r = 0; r < listSegments_.size(); ++r) {
            Row& row = *listSegments_[r];
            const auto found = std::find(row.begin(), row.end(), item);
            if (found == row.end())
                continue;
            row.erase(found);
            MoveForward(r);
        }
    }

private:
    static void Check(std::int32_t columnCount) {
        if (columnCount < 1)
            throw std::invalid_argument("A grid needs at least one column, got " +
                                        std::to_string(columnCount));
    }

    // Shifts the items after row one place back: each later row hands its first item to the row before.
    void MoveForward(std::size_t row) {
        const std::size_t last = listSegments_.size() - 1;
        if (row >= last)
            return;
        if (!listSegments_[row + 1]->empty())
            listSegments_[row]->push_back(listSegments_[row + 1]->front());
        for (std::size_t r = row + 1; r <= last; ++r) {
            Row& current = *listSegments_[r];
            if (r < last && !listSegments_[r + 1]->empty())
                current.push_back(listSegments_[r + 1]->front());
            if (!current.empty())
                current.erase(current.begin());
        }
    }

    std::int32_t columnCount_ = 1;
    Core::VexListView* chargedListView_;
    std::vector<std::shared_ptr<Row>> listSegments_;
};

} // namespace Tweska::BuiltinUI
