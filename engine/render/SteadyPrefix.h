#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/ChangedArea.h"
#include "engine/render/KeptLayer.h"
#include "engine/render/Renderer.h"

namespace engine {

/// The leading draws of a frame that are the same as the frame before's, and
/// the frame target's pixels right after them: a background, patient and tray
/// that stand still are then copied back instead of drawn again.
///
/// Draws are compared by value, each texture by its serial and generation (so
/// new pixels in a picture or a render target count as a change). A frame
/// only qualifies when it starts with a clear of the frame target, so that
/// what it draws cannot depend on the frame before's pixels; comparison stops
/// at the first command that is not a draw, clear or colour mask.
///
/// When both frames are nothing but such commands and the target still holds
/// the frame before's pixels, the draws that differ bound the pixels that can
/// change, and the rest of the target may stay as it is. Between the steady
/// leading and trailing draws, those of the two frames are paired up in order
/// by the picture they show; a pair that differs, and a draw that came or
/// went, count as changed. Such a frame draws just those pixels: from the
/// kept pixels of the steady draws where it has them, from its first command
/// elsewhere. It keeps none itself, but builds them a band a frame.
class SteadyPrefix {
public:
    /// Starts a frame's list of commands.
    void beginFrame();
    void addClear(const Color4F& color);
    void addColorMask(bool alphaOnly);
    void addQuad(const QuadCommand& quad);
    void addTriangles(const TrianglesCommand& triangles);
    /// A command that is not compared (a custom one, another target): the
    /// list stops here.
    void addOther();

    struct Plan {
        size_t skip = 0;    ///< commands the restored pixels stand for
        size_t keepAt = 0;  ///< keep the pixels after this many commands (0: do not)
        /// Draw the frame into each box of `changed` alone: outside them the
        /// target already holds the frame's pixels (no box: all of them).
        bool redrawChanged = false;
        ChangedArea changed;
        /// There, the layer's rows [0, layerRows) hold the pixels after the
        /// first `layerLength` commands (0: no layer).
        size_t layerLength = 0;
        int layerRows = 0;
        /// The layer's rows to build this frame from its first layerLength commands.
        PixelBox band;
    };
    /// Compares the frame's list with the frame before's: how many commands
    /// the kept pixels stand for, and where to keep new ones (from
    /// `worthKeeping` steady commands on); or, when the target holds the
    /// frame before and only draws differ, the pixels to draw again and the
    /// band of kept pixels to build.
    Plan plan(const Texture2D& target, size_t worthKeeping = kWorthKeeping);

    /// Puts the kept pixels into `target`; returns the colour mask that stood
    /// at that point.
    void restore(Texture2D& target, bool& alphaOnly) const;
    /// Keeps `target`'s pixels as they stand after `plan().keepAt` commands.
    void keep(const Texture2D& target, bool alphaOnly);
    /// The kept pixels, for a frame that redraws changed pixels and builds a band.
    KeptLayer& layer() { return _layer; }
    /// Whether the planned frame's command at `index` differs from the frame
    /// before's (when the plan redraws the changed pixels).
    bool changedAt(size_t index) const;
    /// Whether the planned frame's quad at `index` drew a pixel: for the next
    /// frame, whose steady quads are not drawn again (or not whole).
    void setDrawn(size_t index, bool drawn);
    /// The quads among the planned frame's first `end` commands that drew a
    /// pixel: as the frame before's steady ones did, or as setDrawn said.
    size_t drawnQuads(size_t end = ~size_t{0}) const;
    /// The frame target holds the planned frame's pixels (until its
    /// generation moves on).
    void frameDrawn(const Texture2D& target);
    /// It holds more than those (commands drawn after the planned ones).
    void forgetDrawn();
    /// Forgets the kept pixels (a frame that did not qualify, a new size).
    void drop();
    /// Makes room for the kept pixels of `target` now, so that the frame
    /// that first keeps them does not wait on fresh memory.
    void reserve(const Texture2D& target);

    /// Below this many steady commands keeping pixels costs more than it
    /// saves: a clear and an opaque picture over the whole target draw as
    /// fast as kept pixels are copied back.
    static constexpr size_t kWorthKeeping = 3;
    /// The same when the picture after the clear is blended (faded, or not
    /// over all of the target): it costs more than the copy back.
    static constexpr size_t kWorthKeepingBlended = 2;
    /// Kept pixels that stand for fewer commands than have stood still for
    /// this many frames in a row are built again, for all of those.
    static constexpr int kFramesBeforeLonger = 3;

private:
    enum class Kind : uint8_t { Clear, ColorMask, Quad, Triangles };
    struct Entry {
        Kind kind = Kind::Clear;
        uint64_t textureSerial = 0;  ///< 0: none
        uint64_t textureGeneration = 0;
        bool smooth = false;
        QuadCommand quad;  ///< texture left null: the serial stands for it
        Color4F clearColor;
        bool alphaOnly = false;
        BlendFunc blend;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;
        bool drawn = false;    ///< a quad that drew a pixel
        bool changed = false;  ///< differs from the frame before's
    };
    struct Frame {
        std::vector<Entry> entries;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        bool complete = true;  ///< every command of the frame is in `entries`
        void clear();
    };

    void addTexture(Entry& entry, const Texture2D* texture);
    bool same(const Entry& now, const Entry& before) const;
    size_t steadyCount() const;
    /// The pixels of the draws that differ (after `steady` alike from the
    /// start), marking them; false when more than draws differ or the target
    /// may not hold the frame before's pixels.
    bool changedPixels(const Texture2D& target, size_t steady, ChangedArea& changed);
    /// Pairs the `nowCount` entries of this frame from `from` on with the
    /// `beforeCount` of the frame before, in order, where they show the same
    /// picture: the most such pairs, in _pairs.
    void pairUp(size_t from, size_t nowCount, size_t beforeCount);
    static uint64_t signatureOf(const Entry& entry);
    static constexpr size_t kUnpaired = ~size_t{0};
    /// Past this many entry pairs to weigh, entries pair by their place.
    static constexpr size_t kMostPaired = 128 * 128;
    PixelBox boxOf(const Texture2D& target, const Frame& frame, const Entry& entry) const;

    Frame _current;
    Frame _before;
    KeptLayer _layer;
    size_t _pendingKeep = 0;  ///< the last plan's keepAt
    int _longerFrames = 0;    ///< frames in a row with more steady commands than the layer has
    /// The frame target right after the frame in _before was drawn (serial 0: unknown).
    uint64_t _drawnTarget = 0;
    uint64_t _drawnGeneration = 0;
    // Kept, so that a steady frame allocates nothing.
    std::vector<std::pair<size_t, size_t>> _pairs;  ///< entry of now, of before (or kUnpaired)
    std::vector<uint64_t> _nowSignatures, _beforeSignatures;
    std::vector<uint16_t> _lengths;
};

}  // namespace engine
