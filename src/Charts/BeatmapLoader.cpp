// The play settings' derived values.
#include "src/Charts/BeatmapLoader.h"

namespace Charts {

float PlaySettings::GetNoteFlowSpeed() const {
    if (NoteFlowSpeed < 0.0f) {
        return 0.25f;
    }
    return NoteFlowSpeed > 1.25f ? 1.25f : NoteFlowSpeed;
}

float PlaySettings::GetNoteSize() const {
    if (NoteSize < 0.0f) {
        return DeviceDefaultNoteSize;
    }
    return NoteSize > 1.0f ? 1.0f : NoteSize;
}

} // namespace Charts
