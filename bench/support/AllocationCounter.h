// BenchSupport::Allocations: the heap allocations the whole benchmark program has made so far.
#pragma once

#include <cstdint>

namespace BenchSupport {

// Every global operator new the program has run, counted from its start (all threads). A benchmark
// reads it before and after the timed loop; the difference over the iterations is its allocations
// per frame. Linked once into a benchmark by the orvane_bench_allocations object library, which
// replaces the global operator new and delete.
std::int64_t Allocations();

} // namespace BenchSupport
