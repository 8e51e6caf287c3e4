// TestSupport::Allocations: the heap allocations the whole program has made so far.
#pragma once

#include <cstdint>

namespace TestSupport {

// Every global operator new the program has run (each form: single, array, nothrow), counted from
// its start, on all threads. A benchmark or test reads it before and after what it measures; the
// difference is what that made (with whatever other threads made meanwhile). A program counts when
// AllocationCounter.cpp, which replaces the global operators new and delete, is linked into it
// once: a benchmark through the orvane_bench_allocations object library, a test by listing the
// file among its sources.
std::int64_t Allocations();

} // namespace TestSupport
