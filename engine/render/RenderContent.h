// How rendering assets are made from content files: Texture2D and Sprite from PNG, Shader from GLSL.
#pragma once

namespace Engine {

// Registers the content loaders of Texture2D (".png"), Sprite (".png": the whole picture, pivot in
// the centre, 100 pixels per unit) and Shader (".glsl"). Idempotent and thread-safe; the render
// library calls it itself before its first load, so game code only needs it to load textures
// before anything else of the render library ran.
void RegisterRenderContentLoaders();

} // namespace Engine
