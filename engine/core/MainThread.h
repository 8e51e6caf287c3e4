// Which thread is the engine's main thread.
#pragma once

namespace Engine {

// Marks the calling thread as the main thread (the frame loop's thread).
// The first thread to touch the engine is the main thread until this is called.
void SetMainThread();
// True on the main thread.
bool IsMainThread();

} // namespace Engine
