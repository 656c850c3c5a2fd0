#pragma once

namespace engine {

#if defined(__x86_64__) || defined(__i386__)
/// Compiles a function for 512-bit lanes: the instructions the switch of
/// LaneBits::Bits512 checks the processor for.
#define TENDWELL_TARGET_512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

/// The 32-bit lane of pixel `pixel` (0-15) once two registers of eight
/// pixels, two to each 128-bit lane in order, are packed together: lane j of
/// the pack holds pixels 2j and 2j + 1 of the first, then those of the
/// second. A permute by these lanes puts the sixteen back in order.
constexpr int packedPairLane(int pixel) {
    const int k = pixel % 8;
    return (k / 2) * 4 + (pixel < 8 ? 0 : 2) + k % 2;
}

/// The register widths wide code may be written for, beyond the baseline's.
enum class LaneBits { Bits256 = 256, Bits512 = 512 };

/// Whether code written for wide lanes may run: on by default where the
/// processor has them. Such code must give the baseline's bytes exactly, so
/// tests turn it off to compare the two; each kind of code keeps a switch of
/// its own, so that each can be compared alone.
class WideLanesSwitch {
public:
    explicit WideLanesSwitch(LaneBits bits = LaneBits::Bits256);

    bool on() const { return _on; }
    /// Allows the wide code (never where the processor lacks the lanes) or
    /// keeps it off; returns the previous setting.
    bool allow(bool allowed);

private:
    LaneBits _bits;
    bool _on = false;
};

/// The switch of one kind of wide code, named by a type of its own (the
/// class the code belongs to) and the width it is written for.
template <typename Kind, LaneBits Bits = LaneBits::Bits256>
WideLanesSwitch& wideLanesOf() {
    static WideLanesSwitch lanes(Bits);
    return lanes;
}

}  // namespace engine
