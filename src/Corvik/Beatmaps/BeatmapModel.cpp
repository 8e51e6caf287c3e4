// The chart model: construction, cached note counts, beat normalisation and beat-time cells.
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>

namespace Corvik::Beatmaps {

namespace {

using Extension = BeatmapModelExtension;

// A random version-4 GUID in the 36-character hyphenated lower-case form.
std::string NewGuid() {
    // One generator per thread, seeded once, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    // The mask clears bits 12 to 15 and the OR puts the version digit 4 there, which makes the
    // third group read 4xxx.
    const std::uint64_t high = (random() & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The top two bits become binary 10, the variant mark, so the fourth group starts with 8, 9, a
    // or b.
    const std::uint64_t low = (random() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                       high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFull);
}

} // namespace

void BeatTime::ThrowTooLong(std::size_t size) {
    throw std::length_error(fmt::format("a beat time holds at most {} cells, not {}", MaxSize, size));
}

std::int32_t& BeatTime::At(std::size_t index) {
    // The bound is the number of cells in use: index 3 of a beat time of 3 cells throws.
    if (index >= size_) {
        throw IndexOutOfRangeException(
            fmt::format("beat time cell {} of a beat time of {} cells", index, size_));
    }
    return cells_[index];
}

std::int32_t BeatTime::At(std::size_t index) const {
    // Shares the bounds check of the other overload; the reference it gives is only read, so the
    // const object does not change.
    return const_cast<BeatTime&>(*this).At(index);
}

// Compares cell by cell, not by value: 1/2 and 2/4 of a beat differ, and so do beat times of 3 and
// 4 cells.
bool BeatTime::operator==(const BeatTime& other) const {
    if (size_ != other.size_) {
        return false;
    }
    for (std::size_t i = 0; i < size_; ++i) {
        if (cells_[i] != other.cells_[i]) {
            return false;
        }
    }
    return true;
}

BeatmapModel::BeatmapModel() : BeatmapUID(NewGuid()) {}

std::int32_t BeatmapModel::CachedCount(std::int32_t& cache,
                                       std::int32_t (*weight)(const NoteData&, const BeatmapModel&)) const {
    // A negative cache means "not counted yet", so a result of 0 is kept as well. The cache is
    // written only after the whole loop, and a weight that throws leaves it unset.
    if (cache < 0) {
        std::int32_t count = 0;
        for (const NoteData& note : NoteList) {
            // Fake notes are left out here, once for all counts, so the weight functions need not
            // test for them.
            count += note.Fake ? 0 : weight(note, *this);
        }
        cache = count;
    }
    return cache;
}

std::int32_t BeatmapModel::NoteCount() const {
    return CachedCount(noteCountCache_, [](const NoteData&, const BeatmapModel&) { return 1; });
}

std::int32_t BeatmapModel::ComboCount() const {
    return CachedCount(comboCountCache_, [](const NoteData& note, const BeatmapModel& map) {
        // A hold counts twice, once as a note and once more for being held: 3 taps and 2 holds
        // give 3 + 2 * 2 = 7.
        return (note.Type != 2 ? 1 : 0) + (Extension::IsHold(note, map) ? 1 : 0);
    });
}

std::int32_t BeatmapModel::TapCount() const {
    return CachedCount(tapCountCache_, [](const NoteData& note, const BeatmapModel& map) {
        // The type is tested first, so IsTap is asked only about notes of type 0.
        return note.Type == 0 && Extension::IsTap(note, map) ? 1 : 0;
    });
}

std::int32_t BeatmapModel::HoldCount() const {
    return CachedCount(holdCountCache_, [](const NoteData& note, const BeatmapModel& map) {
        return note.Type == 0 && Extension::IsHold(note, map) ? 1 : 0;
    });
}

std::int32_t BeatmapModel::DragCount() const {
    return CachedCount(dragCountCache_, [](const NoteData& note, const BeatmapModel& map) {
        return Extension::IsDrag(note, map) ? 1 : 0;
    });
}

std::int32_t BeatmapModel::FractureCount() const {
    return CachedCount(fractureCountCache_,
                       [](const NoteData& note, const BeatmapModel&) { return note.Type == 2 ? 1 : 0; });
}

void BeatmapModel::FixBeats(BeatTime& beat) {
    // Moving one whole beat per step, as a loop would, never ends on a denominator of 0 or less
    // and takes billions of steps on a large numerator; the quotient gives the same result at once.
    const std::int64_t denominator = beat.At(2);
    if (denominator <= 0) {
        throw BeatmapException(
            fmt::format("the denominator of a beat time must be positive, not {}", denominator));
    }
    // 64-bit arithmetic keeps the sum of cell 0 and the carry from overflowing before the range
    // check below.
    const std::int64_t numerator = beat.At(1);
    std::int64_t carry = numerator / denominator;
    std::int64_t rest = numerator % denominator;
    // C++ division rounds toward zero, so a negative remainder borrows one beat. {2, -3, 4} gives
    // carry 0 and rest -3, corrected to -1 and 1, hence {1, 1, 4}. {1, 9, 4} needs no correction
    // and becomes {3, 1, 4}.
    if (rest < 0) {
        rest += denominator;
        carry -= 1;
    }
    const std::int64_t whole = beat.At(0) + carry;
    if (whole < INT32_MIN || whole > INT32_MAX) {
        throw BeatmapException(fmt::format("{} whole beats do not fit 32 bits", whole));
    }
    // Written only after every check has passed, so a beat time that is refused stays unchanged.
    // At(2) above has already shown that cells 0 and 1 exist.
    beat[0] = static_cast<std::int32_t>(whole);
    beat[1] = static_cast<std::int32_t>(rest);
}

} // namespace Corvik::Beatmaps
