#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Source of uniform 32-bit random numbers.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next() = 0;

    /// Uniform in [0, 1).
    float nextFloat();
    /// Uniform in [-1, 1).
    float nextMinus1To1() { return nextFloat() * 2.0f - 1.0f; }
    /// Uniform integer in [low, high], both included.
    int nextInt(int low, int high);
};

/// The platform's unpredictable source.
class SystemRandom final : public RandomSource {
public:
    SystemRandom();
    uint32_t next() override;

private:
    uint64_t _state;
};

/// Deterministic source for tests and replays (splitmix64 + xorshift).
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed);
    uint32_t next() override;

private:
    uint64_t _state;
};

/// The process-wide source the engine and the game draw from.
RandomSource& random();
void setRandomSource(std::unique_ptr<RandomSource> source);

}  // namespace engine
