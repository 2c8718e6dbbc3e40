#pragma once
// Counts heap allocations: the binary that links AllocCount.cpp replaces the global
// operator new and delete with ones that count and then use malloc and free.
#include <cstdint>

namespace benchalloc {

/// Allocations made through operator new (every form) since the program started.
std::uint64_t Count();

}  // namespace benchalloc
