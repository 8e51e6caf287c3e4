// Settings: the tap markers' faces on the offset page, drawn once in memory (the text fonts carry
// no colour emoji).
#pragma once

#include "src/Settings/Utils/OffsetCalibration.h"

#include <memory>

namespace Engine {
class Sprite;
}

namespace Settings::OffsetMarkArt {

// The picture of a mark: a red heart, a thinking face, a crying face, a screaming face.
std::shared_ptr<Engine::Sprite> Sprite(OffsetCalibration::MarkKind kind);

} // namespace Settings::OffsetMarkArt
