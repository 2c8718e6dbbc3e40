/*
 * Seeds the generator so that equal seeds give equal sequences.
 */
#include "engine/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    NextUInt();
}

}  // namespace engine
