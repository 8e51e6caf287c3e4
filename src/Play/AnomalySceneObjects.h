// Play::AnomalySceneObjects: the named scene objects that song anomalies switch on and off, each on
// a canvas of its own that the play camera draws with the field (so screen filters and colour grading see them):
// behind the field "BackPanel", "BlackMask", "YN-BackgroundCover", "BackRenderImage" (a raw image
// that can burn away) and "Rain"; in front of the notes (under the overlay interface)
// "YN-ForegroundCover", "SnowStorm", "BlackMaskFore", "Honoka-Cut" (a portrait that can burn away),
// the live stream's "Crowd" and "FoolLive" (its viewer line "Title"), and the empty "ForeCanvas" and
// "AdditionalUICamera"; and the stream's bloom volume "FoolPostProcess". Every one starts inactive.
// The camera gets its fog (drifting clouds), switched off.
// Also registers the live stream's pooled comment templates.
#pragma once

#include <vector>

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Play {

// Creates the canvases for the camera and returns the named objects, back before front.
std::vector<Engine::GameObject*> CreateAnomalySceneObjects(Engine::Camera* camera);

} // namespace Play
