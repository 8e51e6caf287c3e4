// Tracked inputs: reset of a taken slot and membership of the touched lines and notes.
#include "src/GamePlay/JudgeStatus.h"

#include <algorithm>

namespace GamePlay {

void MappedInputData::Clear() {
    Occupied = nullptr;
    Signature = 0;
    Index = 0;
    IsPending = false;
    DownPosition = {};
    DueTime = -1;
    ProduceTime = 0;
    ProduceStamp = 0;
    Status = InputStatus::FirstFrame;
    Line.clear();
    Notes.clear();
    IsRemoved = false;
}

bool MappedInputData::TouchesLine(const LineController* line) const {
    return std::find(Line.begin(), Line.end(), line) != Line.end();
}

bool MappedInputData::TouchesNote(const HitObject* note) const {
    return std::find(Notes.begin(), Notes.end(), note) != Notes.end();
}

} // namespace GamePlay
