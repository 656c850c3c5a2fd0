/*
 * Compares the commands recorded for a frame with those of the frame before, to tell which leading
 * ones can be taken over and which pixels the others touch. A frame goes through beginFrame, the
 * add calls in drawing order, then plan, which compares _current with _before and swaps the two.
 * From then on _before is the planned frame, and the calls that take an index or an end refer to
 * it. frameDrawn notes the serial and generation of the finished target; the next plan can limit
 * drawing to changed pixels only if both still match. The pixels of the leading draws live in
 * _layer, which plan starts, continues or drops.
 */
#include "engine/render/SteadyPrefix.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/render/raster/TriangleRasterizer.h"

namespace engine {
namespace {

// Vertices are compared as bytes: no padding may take part.
static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Color4B));

// Leaves out the texture pointer: same() has already compared the serial, generation and smoothing
// recorded beside the quad. A field added to QuadCommand that affects pixels must be compared here
// too, or a changed quad would pass for a steady one.
bool sameQuad(const QuadCommand& a, const QuadCommand& b) {
    return a.textureRect == b.textureRect && a.textureRectRotated == b.textureRectRotated &&
           a.size == b.size && a.offset == b.offset && a.flippedX == b.flippedX &&
           a.flippedY == b.flippedY && a.transform == b.transform && a.color == b.color &&
           a.blend == b.blend;
}

}  // namespace

void SteadyPrefix::Frame::clear() {
    entries.clear();
    vertices.clear();
    indices.clear();
    // Holds until addOther meets a command that can't be compared.
    complete = true;
}

void SteadyPrefix::beginFrame() {
    _current.clear();
}

void SteadyPrefix::addClear(const Color4F& color) {
    Entry entry;
    entry.kind = Kind::Clear;
    entry.clearColor = color;
    _current.entries.push_back(entry);
}

void SteadyPrefix::addColorMask(bool alphaOnly) {
    Entry entry;
    entry.kind = Kind::ColorMask;
    entry.alphaOnly = alphaOnly;
    _current.entries.push_back(entry);
}

// Adds no entry, but makes changedPixels give up both for this frame and for the next one, which
// is compared with it.
void SteadyPrefix::addOther() {
    _current.complete = false;
}

void SteadyPrefix::addTexture(Entry& entry, const Texture2D* texture) {
    if (!texture)
        return;
    // The values are copied so that the next frame can compare them without touching the texture,
    // which may be gone by then. Without a texture the entry keeps its defaults, so two solid
    // quads match here.
    entry.textureSerial = texture->getSerial();
    entry.textureGeneration = texture->getGeneration();
    entry.smooth = texture->isSmooth();
}

void SteadyPrefix::addQuad(const QuadCommand& quad) {
    Entry entry;
    entry.kind = Kind::Quad;
    addTexture(entry, quad.texture);
    entry.quad = quad;
    entry.quad.texture = nullptr;
    _current.entries.push_back(entry);
}

void SteadyPrefix::addTriangles(const TrianglesCommand& triangles) {
    Entry entry;
    entry.kind = Kind::Triangles;
    addTexture(entry, triangles.texture);
    entry.blend = triangles.blend;
    // The ranges have to be taken before the inserts below: with 4 vertices already in the frame,
    // a mesh of 3 gets firstVertex 4 and vertexCount 3.
    entry.firstVertex = _current.vertices.size();
    entry.vertexCount = triangles.vertices.size();
    entry.firstIndex = _current.indices.size();
    entry.indexCount = triangles.indices.size();
    _current.vertices.insert(_current.vertices.end(), triangles.vertices.begin(),
                             triangles.vertices.end());
    _current.indices.insert(_current.indices.end(), triangles.indices.begin(),
                            triangles.indices.end());
    _current.entries.push_back(entry);
}

// The order of the arguments matters: `now` must come from _current and `before` from _before,
// since their vertex and index ranges point into those frames' arrays. The ranges may start at
// different places; only their contents count.
bool SteadyPrefix::same(const Entry& now, const Entry& before) const {
    if (now.kind != before.kind || now.textureSerial != before.textureSerial ||
        now.textureGeneration != before.textureGeneration || now.smooth != before.smooth) {
        return false;
    }
    switch (now.kind) {
        case Kind::Clear:
            return now.clearColor == before.clearColor;
        case Kind::ColorMask:
            return now.alphaOnly == before.alphaOnly;
        case Kind::Quad:
            return sameQuad(now.quad, before.quad);
        case Kind::Triangles:
            return now.blend == before.blend && now.vertexCount == before.vertexCount &&
                   now.indexCount == before.indexCount &&
                   std::memcmp(_current.vertices.data() + now.firstVertex,
                               _before.vertices.data() + before.firstVertex,
                               now.vertexCount * sizeof(Vertex)) == 0 &&
                   std::memcmp(_current.indices.data() + now.firstIndex,
                               _before.indices.data() + before.firstIndex,
                               now.indexCount * sizeof(uint16_t)) == 0;
    }
    return false;
}

size_t SteadyPrefix::steadyCount() const {
    const size_t limit = std::min(_current.entries.size(), _before.entries.size());
    size_t count = 0;
    // Stops at the first difference: A B C after A B D gives 2, and a later match does not count.
    while (count < limit && same(_current.entries[count], _before.entries[count]))
        ++count;
    return count;
}

// Only for quads and triangles, and `frame` must be the one that owns the entry, as the vertex
// range is an offset into its arrays.
PixelBox SteadyPrefix::boxOf(const Texture2D& target, const Frame& frame,
                             const Entry& entry) const {
    if (entry.kind == Kind::Quad)
        return QuadMapping(entry.quad).pixelBox(target.getPixelsWide(), target.getPixelsHigh());
    return TriangleRasterizer::boxOf(target, frame.vertices.data() + entry.firstVertex,
                                     entry.vertexCount);
}

// Equal signatures only suggest a pair. same() still decides whether the draw changed, so a chance
// match costs extra redrawing but leaves no stale pixels.
uint64_t SteadyPrefix::signatureOf(const Entry& entry) {
    // Which picture, drawn how: a node's draw has the same one from frame to
    // frame while it moves, fades or animates.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
    mix(static_cast<uint64_t>(entry.kind));
    mix(entry.textureSerial);
    switch (entry.kind) {
        case Kind::ColorMask:
            mix(entry.alphaOnly);
            break;
        case Kind::Quad: {
            float sizes[4] = {entry.quad.textureRect.size.width, entry.quad.textureRect.size.height,
                              entry.quad.size.width, entry.quad.size.height};
            uint32_t bits[4];
            std::memcpy(bits, sizes, sizeof bits);
            for (uint32_t b : bits)
                mix(b);
            break;
        }
        case Kind::Triangles:
            mix(entry.vertexCount);
            mix(entry.indexCount);
            break;
        case Kind::Clear:
            break;
    }
    return hash;
}

// Returns false when the difference can't be limited to boxes; `changed` may then be partly filled
// and some entries already flagged.
bool SteadyPrefix::changedPixels(const Texture2D& target, size_t steady, ChangedArea& changed) {
    if (!_current.complete || !_before.complete || _before.entries.empty() ||
        _drawnTarget != target.getSerial() || _drawnGeneration != target.getGeneration()) {
        return false;
    }
    std::vector<Entry>& now = _current.entries;
    const std::vector<Entry>& before = _before.entries;
    size_t trailing = 0;
    // Leaving out the steady entries keeps a draw from being counted at both ends: for A A after
    // A, steady is 1 and the limit is 1 - 1 = 0.
    while (trailing < std::min(now.size(), before.size()) - steady &&
           same(now[now.size() - 1 - trailing], before[before.size() - 1 - trailing])) {
        ++trailing;
    }
    changed.clear();
    // A clear or a colour mask reaches every pixel, or every draw after it.
    auto add = [&](const Frame& frame, const Entry& entry) {
        if (entry.kind != Kind::Quad && entry.kind != Kind::Triangles)
            return false;
        changed.add(boxOf(target, frame, entry));
        return true;
    };
    auto changedNow = [&](size_t i) {
        now[i].changed = true;
        return add(_current, now[i]);
    };
    // The draws between the steady ones, paired up in order where they are
    // the same picture; a pair that is the same draw stays as it is.
    const size_t nowCount = now.size() - trailing - steady;
    const size_t beforeCount = before.size() - trailing - steady;
    pairUp(steady, nowCount, beforeCount);
    size_t j = 0;
    for (const auto& [i, pairedWith] : _pairs) {
        const size_t at = steady + i;
        if (pairedWith == kUnpaired) {
            if (!changedNow(at))
                return false;
            continue;
        }
        // Those of the frame before passed over went away.
        for (; j < pairedWith; ++j) {
            // Their old boxes must be redrawn to uncover what lay beneath. With pairs (0, 0) and
            // (1, 2), entry 1 of the frame before is added here.
            if (!add(_before, before[steady + j]))
                return false;
        }
        const Entry& was = before[steady + j++];
        if (same(now[at], was)) {
            // A draw that moved needs both boxes: the new one to show it, the old one to remove
            // it.
            now[at].drawn = was.drawn;
        } else if (!changedNow(at) || !add(_before, was)) {
            return false;
        }
    }
    for (; j < beforeCount; ++j) {
        if (!add(_before, before[steady + j]))
            return false;
    }
    // Trailing draws are matched from the end, since the two frames may differ in length.
    for (size_t k = 1; k <= trailing; ++k)
        now[now.size() - k].drawn = before[before.size() - k].drawn;
    return true;
}

// Fills _pairs with one item for each current entry, in order, and with rising partners.
// changedPixels walks the frame before just once and relies on that; it also means that paired
// draws never swap their order.
void SteadyPrefix::pairUp(size_t from, size_t nowCount, size_t beforeCount) {
    _pairs.clear();
    if (nowCount * beforeCount > kMostPaired) {
        // Too many to pair up by picture: in order, as far as both go.
        for (size_t i = 0; i < nowCount; ++i)
            _pairs.emplace_back(i, i < beforeCount ? i : kUnpaired);
        return;
    }
    _nowSignatures.resize(nowCount);
    _beforeSignatures.resize(beforeCount);
    for (size_t i = 0; i < nowCount; ++i)
        _nowSignatures[i] = signatureOf(_current.entries[from + i]);
    for (size_t j = 0; j < beforeCount; ++j)
        _beforeSignatures[j] = signatureOf(_before.entries[from + j]);
    // The longest run of pictures both have in the same order: lengths[i][j]
    // of the lists from i and from j on.
    const size_t width = beforeCount + 1;
    // The extra row and column stay 0 and end the recurrence, which is filled from the back
    // because each cell needs its successors. A run is at most as long as the shorter list, so
    // kMostPaired has to stay below 65536 squared for sixteen bits to hold it.
    _lengths.assign((nowCount + 1) * width, 0);
    auto length = [&](size_t i, size_t j) -> uint16_t& { return _lengths[i * width + j]; };
    for (size_t i = nowCount; i-- > 0;) {
        for (size_t j = beforeCount; j-- > 0;) {
            length(i, j) = _nowSignatures[i] == _beforeSignatures[j]
                               ? static_cast<uint16_t>(length(i + 1, j + 1) + 1)
                               : std::max(length(i + 1, j), length(i, j + 1));
        }
    }
    // For A B C after B C, skipping A keeps a run of 2 and skipping B only 1, so A stays unpaired
    // and B and C find their partners. On a tie the current entry goes unpaired.
    size_t i = 0, j = 0;
    while (i < nowCount) {
        if (j < beforeCount && _nowSignatures[i] == _beforeSignatures[j]) {
            _pairs.emplace_back(i++, j++);
        } else if (j < beforeCount && length(i, j + 1) > length(i + 1, j)) {
            ++j;
        } else {
            _pairs.emplace_back(i++, kUnpaired);
        }
    }
}

SteadyPrefix::Plan SteadyPrefix::plan(const Texture2D& target, size_t worthKeeping) {
    const size_t steady = steadyCount();
    Plan plan;
    if (!_layer.fits(target, steady))
        _layer.drop();
    // The steady draws draw what they drew; those drawn again say so anew.
    for (size_t i = 0; i < steady; ++i)
        _current.entries[i].drawn = _before.entries[i].drawn;
    if (changedPixels(target, steady, plan.changed)) {
        plan.redrawChanged = true;
        // Counts frames in a row whose steady run outgrows the layer. One that doesn't resets the
        // count, so a brief longer run does not restart the building.
        _longerFrames = _layer.length() > 0 && steady > _layer.length() ? _longerFrames + 1 : 0;
        if (steady >= worthKeeping &&
            (_layer.length() == 0 || _longerFrames >= kFramesBeforeLonger)) {
            _layer.startBuilding(target, steady);
            _longerFrames = 0;
        }
        plan.layerLength = _layer.length();
        plan.layerRows = _layer.rows();
        if (_layer.length() > 0 && !_layer.isWhole())
            plan.band = _layer.takeBand();
    } else {
        // Without usable boxes only a whole layer can stand in for draws; one still being built is
        // not used.
        if (_layer.isWhole())
            plan.skip = _layer.length();
        // Keeping is worthwhile only if it reaches past what the layer already covers.
        if (steady > plan.skip && steady >= worthKeeping)
            plan.keepAt = steady;
    }
    _pendingKeep = plan.keepAt;
    // The old frame lands in _current, so beginFrame has to clear it before the next command is
    // recorded.
    std::swap(_current, _before);
    return plan;
}

// The colour mask comes back with the pixels, because the commands that set it are among those
// skipped.
void SteadyPrefix::restore(Texture2D& target, bool& alphaOnly) const {
    _layer.restore(target);
    alphaOnly = _layer.alphaOnly();
}

void SteadyPrefix::keep(const Texture2D& target, bool alphaOnly) {
    // The entries of this frame moved to _before in plan(): their count up
    // to here is what the pixels stand for.
    _layer.keep(target, _pendingKeep, alphaOnly);
}

// The flag is set only by changedPixels; an index past the end counts as unchanged.
bool SteadyPrefix::changedAt(size_t index) const {
    return index < _before.entries.size() && _before.entries[index].changed;
}

void SteadyPrefix::setDrawn(size_t index, bool drawn) {
    // The planned frame moved to _before in plan().
    if (index < _before.entries.size())
        _before.entries[index].drawn = drawn;
}

// Counts the flags without looking at the kind, and includes those carried over from the frame
// before for draws that were not run again.
size_t SteadyPrefix::drawnQuads(size_t end) const {
    end = std::min(end, _before.entries.size());
    return static_cast<size_t>(std::count_if(
        _before.entries.begin(), _before.entries.begin() + static_cast<std::ptrdiff_t>(end),
        [](const Entry& entry) { return entry.drawn; }));
}

void SteadyPrefix::frameDrawn(const Texture2D& target) {
    _drawnTarget = target.getSerial();
    _drawnGeneration = target.getGeneration();
}

void SteadyPrefix::forgetDrawn() {
    // Relies on no target having serial 0, so that the next comparison fails and changedPixels
    // returns false.
    _drawnTarget = 0;
}

void SteadyPrefix::reserve(const Texture2D& target) {
    _layer.reserve(target);
}

void SteadyPrefix::drop() {
    _layer.drop();
    // With no entries to compare, the next frame has a steady count of 0.
    _before.clear();
    forgetDrawn();
}

}  // namespace engine
