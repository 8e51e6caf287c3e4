// Play::AccuracyCounter, ComboCounter, ScoreCounter: the play's counters that roll towards the running result.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Play {

// The accuracy shown in hundredths of a percent (10000 = 100.00 %). Each frame it moves towards
// the result by GetStep of the difference, never past it; its text is written into a fixed buffer.
class AccuracyCounter {
public:
    static constexpr std::size_t DisplayTextLength = 9;

    // The part of a difference d (hundredths) covered in one frame.
    static std::int32_t GetStep(std::int32_t d);

    // Scene start: 10000, or the value source's value.
    void Start();
    // One frame towards accuracy (0..1), or the value source's value when one is registered.
    void Update(float accuracy);

    void RegisterAccValHandler(std::function<float()> handler) { valueHandler_ = std::move(handler); }
    void ClearAccValHandler() { valueHandler_ = nullptr; }
    // The formatter gets the displayed value and returns the text; set, it writes the text at once.
    void RegisterTextHandler(std::function<std::string(std::int32_t)> handler);
    void ClearTextHandler() { textHandler_ = nullptr; }

    std::int32_t CurrentDisplay() const { return current_; }
    std::string_view Text() const { return text_; }
    char DecimalSeparator = '.';

private:
    void Write();

    std::function<float()> valueHandler_;
    std::function<std::string(std::int32_t)> textHandler_;
    std::int32_t current_ = 10000;
    std::int32_t last_ = -1;
    std::array<char, DisplayTextLength> buffer_{};
    std::string formatted_;
    std::string_view text_;
};

// The combo shown: follows the result at once while it rises; after a break it rolls down by a
// tenth per 1/60-s tick (at most one tick per frame) until 0 or the next hit.
class ComboCounter {
public:
    static constexpr float TimeStep = 1.0f / 60.0f;

    void Start();
    // One frame: deltaTime seconds, combo of the result (or the value source's value).
    void Update(float deltaTime, std::int32_t combo);

    void RegisterComboCountHandler(std::function<std::int32_t()> handler) { valueHandler_ = std::move(handler); }
    void ClearComboCountHandler() { valueHandler_ = nullptr; }

    std::int64_t CurrentDisplay() const { return current_; }
    std::string_view Text() const { return {buffer_.data(), length_}; }

private:
    std::function<std::int32_t()> valueHandler_;
    std::int64_t lastUpdate_ = 0;
    std::int64_t current_ = 0;
    std::int64_t last_ = -1;
    float accumulated_ = 0;
    std::array<char, 20> buffer_{};
    std::size_t length_ = 0;
};

// The score shown: rises towards the result in steps scaled by the frame time and the value of
// one note; a lower result is shown at once. The text is the last 7 digits with leading zeros.
class ScoreCounter {
public:
    static constexpr std::size_t DisplayScoreLength = 7;
    static constexpr float DesignStep = 2.0f;
    static constexpr float DesignDuration = 1.0f / 30.0f;

    // Scene start: the value of one note from the chart's judgement count.
    void Start(std::int64_t totalCombo);
    void Update(float deltaTime, std::int64_t score);

    void RegisterScoreValueHandler(std::function<std::int64_t()> handler) { valueHandler_ = std::move(handler); }
    void ClearScoreValueHandler() { valueHandler_ = nullptr; }
    void RegisterTextHandler(std::function<std::string(std::int64_t)> handler);
    void ClearTextHandler() {
        textHandler_ = nullptr;
        colourHandler_ = nullptr;
        colour_.reset();
    }
    // A colour of the shown value in place of the HUD's own, asked with the text; cleared with the
    // text handler.
    void RegisterColourHandler(std::function<Engine::Color(std::int64_t)> handler);

    std::int64_t CurrentDisplay() const { return current_; }
    std::int64_t NoteValue() const { return noteValue_; }
    std::string_view Text() const { return text_; }
    std::optional<Engine::Color> TextColour() const { return colour_; }

private:
    void Write();

    std::function<std::int64_t()> valueHandler_;
    std::function<std::string(std::int64_t)> textHandler_;
    std::function<Engine::Color(std::int64_t)> colourHandler_;
    std::optional<Engine::Color> colour_;
    std::int64_t noteValue_ = 0;
    std::int64_t current_ = 0;
    std::int64_t last_ = -1;
    std::array<char, DisplayScoreLength> buffer_{};
    std::string formatted_;
    std::string_view text_;
};

// The pause button: the first tap arms it, a second tap while it stays selected pauses.
class PauseButton {
public:
    // A tap; true when it asks for the pause.
    bool ClickPause() { return remaining_-- <= 1; }
    // Each frame: the button lost the selection, so it disarms.
    void Update(bool selected) {
        if (remaining_ != 2 && !selected) {
            remaining_ = 2;
        }
    }

private:
    std::int32_t remaining_ = 2;
};

} // namespace Play
