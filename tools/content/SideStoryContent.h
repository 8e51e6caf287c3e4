// Tools::Content side story: the pictures and the glitch sound of the first side story's two stages.
#pragma once

#include "tools/content/Art.h"

#include <memory>
#include <vector>

namespace Sonvare::Native {
class AudioData;
}

namespace Tools::Content {

// "Anomalies/Rei/rei_black_flash" (the Rei chart's final backdrop) and "Anomalies/Rei/rei_figure"
// (Rei as the view's camera sees her).
std::vector<Picture> SideStoryPictures();
// The glitch sound that carries the Dovezevure play into the Rei chart: four seconds of torn,
// stuttering noise and a falling tone (stereo, 48 kHz).
std::shared_ptr<Sonvare::Native::AudioData> RenderReiGlitch();

} // namespace Tools::Content
