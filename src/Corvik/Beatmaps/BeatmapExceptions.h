// Corvik::Beatmaps exceptions: chart model and chart parse failures.
#pragma once

#include "src/Corvik/Exceptions/CorvikException.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Corvik::Beatmaps {

// A failure of the chart model or of the parse bridge ("?", "Beatmap Service is not working",
// "fail to read time size", ...).
class BeatmapException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A tempo index or a beat-time cell that the chart does not have.
class IndexOutOfRangeException : public BeatmapException {
public:
    using BeatmapException::BeatmapException;
};

// JSON text that is not a chart model; the message starts with the field path of the fault
// ("NoteList[3].From: ...").
class BeatmapFormatException : public BeatmapException {
public:
    using BeatmapException::BeatmapException;
};

// A parse that libCorvik refused: the native status, and the native side's account of the fault
// as the message ("line 12 (not): From: the denominator must be positive (found 0)").
class BeatmapParseException : public Exceptions::CorvikException {
public:
    BeatmapParseException(std::int64_t errorCode, std::string reason)
        : CorvikException(errorCode), message_(std::move(reason)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// "Failed to load beatmap": a chart that could not be loaded; the failure that stopped it is
// the nested exception (std::rethrow_if_nested, Cause()).
class BeatmapLoadException : public BeatmapException, public std::nested_exception {
public:
    // Must be made while the cause is being handled (inside its catch block).
    BeatmapLoadException() : BeatmapException("Failed to load beatmap") {}
    // The cause, or null.
    std::exception_ptr Cause() const { return nested_ptr(); }
    // "Failed to load beatmap: " and the message of the cause (and of its own causes).
    std::string FullMessage() const;
};

} // namespace Corvik::Beatmaps
