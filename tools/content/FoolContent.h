// Tools::Content for the April-fools duck shop: the eat game's chart, its two music loops, the
// voices and its pictures (and the glitch shader's noise texture).
#pragma once

#include "tools/content/Art.h"
#include "tools/content/Music.h"
#include "tools/content/Sounds.h"

#include <string>
#include <vector>

namespace Tools::Content {

// The chart text ("Fool/Chart.json"): 20 levels of 3 to 22 bites, chords from the third level on.
std::string FoolChartText();
// The calm intro loop and the lively drop loop.
const SongPlan& FoolIntro();
const SongPlan& FoolDrop();
// The combo voices "Snd/tts/good1" to "good4".
std::vector<SoundEffect> FoolSounds();
// The shop's pictures under "Fool/" and the noise "Shaders/RGBNoise".
std::vector<Picture> FoolPictures();

} // namespace Tools::Content
