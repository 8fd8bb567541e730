/*
 * Generates random numbers from two 64-bit words of state: reseed fills them, next() steps them,
 * and the other methods shape what next() returns.
 */
#include "platform/engine/Random.h"

namespace tr {
namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(uint64_t seed) {
    // splitMix advances the local seed, so the two words differ and cannot both be zero, which
    // would hold next() at zero forever.
    state_[0] = splitMix(seed);
    state_[1] = splitMix(seed);
}

// xorshift128+, high 32 bits.
uint32_t Random::next() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return uint32_t((state_[1] + s0) >> 32);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For a span of 10 the limit is 4294967290: the top six draws are redrawn, since they would
    // favour remainders 0 to 5.
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

float Random::value() {
    return float(double(next()) / 4294967295.0);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace tr
