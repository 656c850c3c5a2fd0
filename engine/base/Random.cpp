/*
 * Both generators advance a 64-bit state with splitmix64 and return its upper 32 bits; they differ
 * only in where the state starts. Callers draw from the one current source, which setRandomSource
 * replaces.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::unique_ptr<RandomSource>& current() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SystemRandom>();
    return source;
}

}  // namespace

float RandomSource::nextFloat() {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and
    // never rounds up to 1.
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

int RandomSource::nextInt(int low, int high) {
    if (high <= low)
        return low;
    // Computed in 64 bits because the full int range would overflow; 1 to 6 gives 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    return static_cast<int>(low + static_cast<int64_t>(next() % span));
}

SystemRandom::SystemRandom() {
    std::random_device device;
    _state = (static_cast<uint64_t>(device()) << 32) ^ device();
}

uint32_t SystemRandom::next() {
    return static_cast<uint32_t>(splitmix64(_state) >> 32);
}

SeededRandom::SeededRandom(uint64_t seed) : _state(seed) {}

uint32_t SeededRandom::next() {
    return static_cast<uint32_t>(splitmix64(_state) >> 32);
}

RandomSource& random() {
    return *current();
}

// Null installs a new SystemRandom. The old source is destroyed, so references from random() must
// not be kept across this call.
void setRandomSource(std::unique_ptr<RandomSource> source) {
    current() = source ? std::move(source) : std::make_unique<SystemRandom>();
}

}  // namespace engine
