// The counters' step rules and their allocation-free texts.
#include "src/Play/HudCounters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Play {

namespace {

// Decimal digits of a non-negative value, right-aligned in [out, out + width), zero-filled.
void Digits(std::int64_t value, char* out, std::size_t width) {
    // Fills from the last place backwards. A value with more digits than width loses its leading
    // ones: 12345 in width 4 gives "2345".
    for (std::size_t i = width; i-- > 0;) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

// Divides before multiplying, so the result is truncated towards zero, keeps the sign of d and
// never exceeds it in size. For any d but 0 it is at least 1 in size, so the counter always
// arrives. A distance of 10000 closes in seven steps: 7500, 1875, 500, 100, 16, 4, 5.
std::int32_t AccuracyCounter::GetStep(std::int32_t d) {
    const std::int32_t m = std::abs(d);
    if (m <= 5) {
        return d;
    }
    if (m <= 10) {
        return d / 2;
    }
    if (m <= 50) {
        return d / 3 * 2;
    }
    if (m <= 500) {
        return d / 6 * 5;
    }
    if (m <= 1000) {
        return d / 5 * 4;
    }
    return d / 4 * 3;
}

void AccuracyCounter::Start() {
    // Accuracy is held in hundredths of a percent, so 1.0 becomes 10000, shown as 100.00%. Without
    // a handler the counter starts from full accuracy.
    current_ = valueHandler_ ? static_cast<std::int32_t>(valueHandler_() * 10000.0f) : 10000;
    last_ = 0;
    Write();
}

void AccuracyCounter::Update(float accuracy) {
    const float v = valueHandler_ ? valueHandler_() : accuracy;
    const auto a = static_cast<std::int32_t>(v * 10000.0f);
    if (a != current_) {
        // One step per call whatever the frame time, so the speed of the roll follows the update
        // rate.
        const std::int32_t next = current_ + GetStep(a - current_);
        current_ = a > current_ ? std::min(next, a) : std::max(next, a);
    }
    if (current_ != last_) {
        last_ = current_;
        Write();
    }
}

void AccuracyCounter::RegisterTextHandler(std::function<std::string(std::int32_t)> handler) {
    // The text is rebuilt at once instead of at the next change of value; an empty handler brings
    // back the built-in format.
    textHandler_ = std::move(handler);
    Write();
}

void AccuracyCounter::Write() {
    if (textHandler_) {
        formatted_ = textHandler_(current_);
        // The text is only a view into formatted_, which therefore has to stay unchanged until the
        // next Write.
        text_ = formatted_;
        return;
    }
    const std::int32_t value = std::max(current_, 0);
    // Two whole digits below 100%, three from there: 523 gives "05.23%", 9999 gives "99.99%" and
    // 10000 gives "100.00%".
    const std::size_t whole = value > 9999 ? 3 : 2;
    Digits(std::min(value / 100, 999), buffer_.data(), whole);
    buffer_[whole] = DecimalSeparator;
    Digits(value % 100, buffer_.data() + whole + 1, 2);
    buffer_[whole + 3] = '%';
    text_ = std::string_view(buffer_.data(), whole + 4);
}

void ComboCounter::Start() {
    lastUpdate_ = current_ = valueHandler_ ? valueHandler_() : 0;
    accumulated_ = 0;
}

void ComboCounter::Update(float deltaTime, std::int32_t combo) {
    accumulated_ += deltaTime;
    const std::int64_t n = valueHandler_ ? valueHandler_() : combo;
    // The first test holds only in the update where the combo drops; the second carries the fall
    // on while the combo stays 0. After a drop to a value above 0, the next update shows that
    // value directly.
    if (n < lastUpdate_ || (n == 0 && last_ > 0)) {
        if (current_ > 0 && accumulated_ >= TimeStep) {
            // Loses a tenth, rounded down, each time a step is due: 50, 45, 40, 36 and so on.
            // Rounding down is what lets 1 reach 0.
            current_ = static_cast<std::int64_t>(std::floor(static_cast<double>(current_) * 0.9));
        }
    } else {
        current_ = n;
    }
    lastUpdate_ = n;
    if (accumulated_ > TimeStep) {
        accumulated_ -= TimeStep;
    }
    if (current_ != last_) {
        last_ = current_;
        std::int64_t v = std::max<std::int64_t>(current_, 0);
        // Counts the digits so the combo is shown without leading zeros; 0 still takes one digit.
        std::size_t width = 1;
        for (std::int64_t p = v; p >= 10; p /= 10) {
            ++width;
        }
        Digits(v, buffer_.data(), width);
        length_ = width;
    }
}

void ScoreCounter::Start(std::int64_t totalCombo) {
    // The average worth of one note, in whole points: 1000 notes give 1010. It sets the pace of
    // the roll in Update.
    noteValue_ = totalCombo > 0 ? 1010000 / totalCombo : 0;
    current_ = valueHandler_ ? valueHandler_() : 0;
    last_ = -1;
    Write();
    last_ = current_;
}

void ScoreCounter::Update(float deltaTime, std::int64_t score) {
    const std::int64_t s = valueHandler_ ? valueHandler_() : score;
    if (current_ < s) {
        const std::int64_t x = s - current_;
        std::int64_t increment = 0;
        if (noteValue_ > 0) {
            // The pace grows with the backlog counted in notes, and | 1 keeps that count at 1 or
            // more. With a note worth 1010, a gap of 4040 counts as 4 | 1 = 5 notes and a gap of
            // 500 as 1.
            const float steps = deltaTime / DesignDuration * static_cast<float>((x / noteValue_) | 1) *
                                static_cast<float>(noteValue_) / DesignStep;
            increment = std::min(x, static_cast<std::int64_t>(std::floor(steps)));
        }
        current_ = std::min(current_ + increment, s);
    } else {
        // A score that is equal or lower is taken over at once; only gains roll.
        current_ = s;
    }
    if (current_ != last_) {
        last_ = current_;
        Write();
    }
}

void ScoreCounter::RegisterTextHandler(std::function<std::string(std::int64_t)> handler) {
    textHandler_ = std::move(handler);
    Write();
}

void ScoreCounter::RegisterColourHandler(std::function<Engine::Color(std::int64_t)> handler) {
    colourHandler_ = std::move(handler);
    Write();
}

void ScoreCounter::Write() {
    // Comes before the text because the text handler's branch returns early. Both handlers receive
    // the rolling value, not the target score.
    if (colourHandler_) colour_ = colourHandler_(current_);
    if (textHandler_) {
        formatted_ = textHandler_(current_);
        text_ = formatted_;
        return;
    }
    // Negative scores show as 0, and the remainder keeps the last seven digits: 12345678 leaves
    // 2345678.
    Digits(std::max<std::int64_t>(current_, 0) % 10000000, buffer_.data(), DisplayScoreLength);
    text_ = std::string_view(buffer_.data(), DisplayScoreLength);
}

} // namespace Play
