// Corvik::Beatmaps::BeatTime: a note or animation time counted in beats of a tempo segment.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace Corvik::Beatmaps {

// A beat time: cell 0 whole beats from the start of a tempo segment, cells 1 and 2 numerator
// and denominator of the fraction of a beat, optional cell 3 the index of the tempo segment in
// the chart's tempo list. Charts give 3 or 4 cells; the cells live inline, so a beat time costs
// no allocation. At() and the time operations refuse a cell the beat time does not have.
class BeatTime {
public:
    // Most cells a beat time holds.
    static constexpr std::size_t MaxSize = 4;

    BeatTime() = default;
    // Throws std::length_error for more than MaxSize cells.
    BeatTime(std::initializer_list<std::int32_t> cells) : BeatTime(std::span<const std::int32_t>(cells)) {}
    explicit BeatTime(std::span<const std::int32_t> cells) {
        if (cells.size() > MaxSize) {
            ThrowTooLong(cells.size());
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells_[i] = cells[i];
        }
        size_ = static_cast<std::uint8_t>(cells.size());
    }

    std::size_t Size() const { return size_; }
    // Room for all MaxSize cells, for a reader that writes the cells in place and then sets
    // their number with Resize.
    std::int32_t* Storage() { return cells_.data(); }
    // Sets the number of cells, keeping their values; std::length_error above MaxSize.
    void Resize(std::size_t size) {
        if (size > MaxSize) {
            ThrowTooLong(size);
        }
        size_ = static_cast<std::uint8_t>(size);
    }
    std::int32_t& operator[](std::size_t index) { return cells_[index]; }
    std::int32_t operator[](std::size_t index) const { return cells_[index]; }
    // The cell, or IndexOutOfRangeException when the beat time has no such cell.
    std::int32_t& At(std::size_t index);
    std::int32_t At(std::size_t index) const;

    std::int32_t* begin() { return cells_.data(); }
    std::int32_t* end() { return cells_.data() + size_; }
    const std::int32_t* begin() const { return cells_.data(); }
    const std::int32_t* end() const { return cells_.data() + size_; }

    bool operator==(const BeatTime& other) const;

private:
    [[noreturn]] static void ThrowTooLong(std::size_t size);

    std::array<std::int32_t, MaxSize> cells_{};
    std::uint8_t size_ = 0;
};

} // namespace Corvik::Beatmaps
