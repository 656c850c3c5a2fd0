#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
class SteadyPrefix {
public:
    /// Starts a frame's list of commands.
    void beginFrame();
    void addClear(const Color4F& color);
    void addColorMask(bool alphaOnly);
    void addQuad(const QuadCommand& quad);
    void addTriangles(const TrianglesCommand& triangles);

    struct Plan {
        size_t skip = 0;    ///< commands the restored pixels stand for
        size_t keepAt = 0;  ///< keep the pixels after this many commands (0: do not)
    };
    /// Compares the frame's list with the frame before's: how many commands
    /// the kept pixels stand for, and where to keep new ones (from
    /// `worthKeeping` steady commands on).
    Plan plan(const Texture2D& target, size_t worthKeeping = kWorthKeeping);

    /// Puts the kept pixels into `target`; returns the colour mask and the
    /// count of drawn quads that stood at that point.
    void restore(Texture2D& target, bool& alphaOnly, size_t& drawnQuads) const;
    /// Keeps `target`'s pixels as they stand after `plan().keepAt` commands.
    void keep(const Texture2D& target, bool alphaOnly, size_t drawnQuads);
    /// Forgets the kept pixels (a frame that did not qualify, a new size).
    void drop();
    /// Makes room for the kept pixels of a target of `bytes` now, so that
    /// the frame that first keeps them does not wait on fresh memory.
    void reserve(size_t bytes);

    /// Below this many steady commands keeping pixels costs more than it
    /// saves: a clear and an opaque picture over the whole target draw as
    /// fast as kept pixels are copied back.
    static constexpr size_t kWorthKeeping = 3;
    /// The same when the picture after the clear is blended (faded, or not
    /// over all of the target): it costs more than the copy back.
    static constexpr size_t kWorthKeepingBlended = 2;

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
    };
    struct Frame {
        std::vector<Entry> entries;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        void clear();
    };

    void addTexture(Entry& entry, const Texture2D* texture);
    bool same(const Entry& now, const Entry& before) const;
    size_t steadyCount() const;

    Frame _current;
    Frame _before;
    std::vector<uint8_t> _kept;
    size_t _keptLength = 0;   ///< commands the kept pixels stand for (0: none)
    size_t _pendingKeep = 0;  ///< the last plan's keepAt
    uint64_t _keptTarget = 0;
    bool _keptAlphaOnly = false;
    size_t _keptDrawnQuads = 0;
};

}  // namespace engine
