#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/raster/QuadMapping.h"

namespace engine {

/// The frame target's pixels as they stand after the first `length()`
/// commands of a frame: kept whole from a frame drawn whole, or built a band
/// of rows a frame (so that no one frame pays for all of it), holding its
/// rows [0, rows()) meanwhile.
class KeptLayer {
public:
    /// Makes room for a layer of `target`'s size now, written once, so that
    /// the frame that first keeps pixels does not wait on fresh pages.
    void reserve(const Texture2D& target);
    /// Holds nothing from here on.
    void drop() { _length = 0, _rows = 0; }

    size_t length() const { return _length; }
    int rows() const { return _rows; }
    bool isWhole() const { return _length > 0 && _pixels && _rows == _pixels->getPixelsHigh(); }
    /// The colour mask that stands after its commands.
    bool alphaOnly() const { return _alphaOnly; }
    /// Whether it stands for the first commands of a frame into `target`
    /// whose first `steady` commands are as the frame before's.
    bool fits(const Texture2D& target, size_t steady) const;

    /// Keeps all of `target` as it stands after `length` commands.
    void keep(const Texture2D& target, size_t length, bool alphaOnly);
    /// Puts all of it into `target`.
    void restore(Texture2D& target) const;
    /// Puts its pixels of `box` (within its rows) into `target`.
    void copyInto(Texture2D& target, const PixelBox& box) const;

    /// Starts over on a layer of the first `length` commands of frames into
    /// `target`, holding no rows yet.
    void startBuilding(const Texture2D& target, size_t length);
    /// The rows to build next, counted as held from here on: the frame's
    /// first `length()` commands are to be drawn into them.
    PixelBox takeBand();
    /// What the band's commands are drawn into.
    Texture2D& pixels() { return *_pixels; }
    void setAlphaOnly(bool alphaOnly) { _alphaOnly = alphaOnly; }

    /// Rows of a band: a quarter of the target, or a few for small ones.
    static int bandRows(int targetRows) { return targetRows / 4 > 32 ? (targetRows + 3) / 4 : 32; }

private:
    bool matches(const Texture2D& target) const;

    RefPtr<Texture2D> _pixels;
    size_t _length = 0;  ///< 0: none
    int _rows = 0;
    bool _alphaOnly = false;
    uint64_t _target = 0;  ///< the frame target's serial
};

}  // namespace engine
