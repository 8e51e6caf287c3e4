// Engine::ParallelChunks: one piece of frame work cut into chunks shared between the calling thread
// and the thread pool's workers.
#pragma once

namespace Engine {

// Runs run(context, c) once for every chunk c in [0, chunks), some of them on the thread pool's
// workers, and returns when all have run. The caller takes chunks itself while any are left, so the
// work never waits for a busy pool: a helper that starts late finds nothing to do. Chunks must touch
// disjoint data. In steady use it allocates nothing of its own (its job records are kept and
// reused). From one thread at a time (the main thread).
void ParallelChunks(int chunks, void (*run)(void* context, int chunk), void* context);

// Calls fn(chunk) through ParallelChunks.
template <typename F> void ParallelChunks(int chunks, F& fn) {
    ParallelChunks(chunks, [](void* context, int chunk) { (*static_cast<F*>(context))(chunk); }, &fn);
}

} // namespace Engine
