#include "engine/render/ShiftSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PixelLanes.h"

namespace engine {
namespace {

// a * 256 + (b - a) * w in wrapping sixteen-bit lanes: exact, since the true
// result fits (see the turned-quad sampler).
inline PixelLanes lerp(const PixelLanes& a, const PixelLanes& b, const PixelLanes& w) {
    return ((a << 8) + (b - a) * w + 128) >> 8;
}

// Splits a shift into whole texels and the weight of the next texel in
// 256ths (256 itself is exact in the lerp).
void split(float shift, int& whole, uint16_t& weight) {
    const float start = std::floor(shift);
    whole = static_cast<int>(start);
    weight = static_cast<uint16_t>(std::lround((shift - start) * 256.0f));
}

// The lerp at weight 128 is (256a + 128(b - a) + 128) >> 8 = (a + b + 1) >> 1
// exactly: the rounded byte average, sixteen channels an instruction.
void averageBytes(const uint8_t* a, const uint8_t* b, uint8_t* out, int pixels) {
    const size_t bytes = static_cast<size_t>(pixels) * 4;
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(x, y));
    }
#endif
    for (; i < bytes; ++i)
        out[i] = static_cast<uint8_t>((a[i] + b[i] + 1) >> 1);
}

}  // namespace

ShiftSampler::ShiftSampler(const uint8_t* firstTexel, int width, int height, int strideBytes,
                           float shiftX, float shiftY)
    : _texels(firstTexel), _width(width), _height(height), _stride(strideBytes) {
    // Pixel i's centre i + 0.5 lands on i + 0.5 + shift; texel centres sit at
    // k + 0.5, so the left texel is floor(i + shift).
    split(shiftX, _columnOffset, _weightX);
    split(shiftY, _rowOffset, _weightY);
}

void ShiftSampler::sampleRow(int row, int x0, int count, uint8_t* out) {
    const int top = std::clamp(row + _rowOffset, 0, _height - 1);
    const int bottom = std::clamp(row + _rowOffset + 1, 0, _height - 1);
    const uint8_t* upper = _texels + static_cast<std::ptrdiff_t>(top) * _stride;
    const uint8_t* lower = _texels + static_cast<std::ptrdiff_t>(bottom) * _stride;

    // Vertical pass over the count + 1 texel columns the row reads (padded
    // to an even number for the pairwise loops); columns past the region's
    // edges repeat its first and last.
    const int columns = count + 1;
    _column.resize(static_cast<size_t>(columns + 2) * 4);
    const int first = x0 + _columnOffset;
    const int inLo = std::clamp(-first, 0, columns);             // first column inside
    const int inHi = std::clamp(_width - first, inLo, columns);  // past the last inside
    const PixelLanes wy = {_weightY, _weightY, _weightY, _weightY,
                           _weightY, _weightY, _weightY, _weightY};
    uint8_t* column = _column.data();
    int k = inLo;
    if (inHi > inLo && _weightY == 0) {
        // Weight 0 takes the upper texel as it is.
        std::memcpy(column + static_cast<size_t>(inLo) * 4,
                    upper + static_cast<size_t>(first + inLo) * 4,
                    static_cast<size_t>(inHi - inLo) * 4);
    } else if (inHi > inLo && _weightY == 128) {
        averageBytes(upper + static_cast<size_t>(first + inLo) * 4,
                     lower + static_cast<size_t>(first + inLo) * 4,
                     column + static_cast<size_t>(inLo) * 4, inHi - inLo);
    } else {
        for (; k + 4 <= inHi; k += 4) {
            const size_t at = static_cast<size_t>(first + k) * 4;
            PixelLanes upperLow, upperHigh, lowerLow, lowerHigh;
            loadPixelQuad(upper + at, upperLow, upperHigh);
            loadPixelQuad(lower + at, lowerLow, lowerHigh);
            storePixelQuad(lerp(upperLow, lowerLow, wy), lerp(upperHigh, lowerHigh, wy),
                           column + static_cast<size_t>(k) * 4);
        }
        for (; k + 2 <= inHi; k += 2) {
            const size_t at = static_cast<size_t>(first + k) * 4;
            storePixelPair(lerp(loadPixelPair(upper + at), loadPixelPair(lower + at), wy),
                           column + static_cast<size_t>(k) * 4);
        }
        for (; k < inHi; ++k) {  // an odd one at the end
            uint8_t pairs[16] = {};
            const size_t at = static_cast<size_t>(first + k) * 4;
            std::memcpy(pairs, upper + at, 4);
            std::memcpy(pairs + 8, lower + at, 4);
            uint8_t both[8];
            storePixelPair(lerp(loadPixelPair(pairs), loadPixelPair(pairs + 8), wy), both);
            std::memcpy(column + static_cast<size_t>(k) * 4, both, 4);
        }
    }
    if (inHi > inLo) {
        for (k = 0; k < inLo; ++k)
            std::memcpy(column + k * 4, column + inLo * 4, 4);
        for (k = inHi; k < columns + 1; ++k)
            std::memcpy(column + k * 4, column + (inHi - 1) * 4, 4);
    } else {
        // The whole row lies beside the region: every column is its nearest edge.
        const int edge = first + columns <= 0 ? 0 : _width - 1;
        uint8_t pairs[16] = {};
        std::memcpy(pairs, upper + static_cast<size_t>(edge) * 4, 4);
        std::memcpy(pairs + 8, lower + static_cast<size_t>(edge) * 4, 4);
        uint8_t both[8];
        storePixelPair(lerp(loadPixelPair(pairs), loadPixelPair(pairs + 8), wy), both);
        for (k = 0; k < columns + 1; ++k)
            std::memcpy(column + k * 4, both, 4);
    }

    // Horizontal pass: pixel i between columns i and i + 1.
    const PixelLanes wx = {_weightX, _weightX, _weightX, _weightX,
                           _weightX, _weightX, _weightX, _weightX};
    if (_weightX == 128) {
        averageBytes(column, column + 4, out, count);
        return;
    }
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        PixelLanes leftLow, leftHigh, rightLow, rightHigh;
        loadPixelQuad(column + i * 4, leftLow, leftHigh);
        loadPixelQuad(column + (i + 1) * 4, rightLow, rightHigh);
        storePixelQuad(lerp(leftLow, rightLow, wx), lerp(leftHigh, rightHigh, wx),
                       out + static_cast<size_t>(i) * 4);
    }
    for (; i + 2 <= count; i += 2) {
        storePixelPair(lerp(loadPixelPair(column + i * 4), loadPixelPair(column + (i + 1) * 4), wx),
                       out + static_cast<size_t>(i) * 4);
    }
    if (i < count) {
        uint8_t both[8];
        storePixelPair(lerp(loadPixelPair(column + i * 4), loadPixelPair(column + (i + 1) * 4), wx),
                       both);
        std::memcpy(out + static_cast<size_t>(i) * 4, both, 4);
    }
}

}  // namespace engine
