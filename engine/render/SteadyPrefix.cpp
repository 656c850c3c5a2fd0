#include "engine/render/SteadyPrefix.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Vertices are compared as bytes: no padding may take part.
static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Color4B));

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

void SteadyPrefix::addTexture(Entry& entry, const Texture2D* texture) {
    if (!texture)
        return;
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
    while (count < limit && same(_current.entries[count], _before.entries[count]))
        ++count;
    return count;
}

SteadyPrefix::Plan SteadyPrefix::plan(const Texture2D& target, size_t worthKeeping) {
    const size_t steady = steadyCount();
    Plan plan;
    const bool keptFits = _keptLength > 0 && _keptLength <= steady &&
                          _keptTarget == target.getSerial() && _kept.size() == target.byteSize();
    if (keptFits) {
        plan.skip = _keptLength;
    } else {
        _keptLength = 0;
    }
    if (steady > plan.skip && steady >= worthKeeping)
        plan.keepAt = steady;
    _pendingKeep = plan.keepAt;
    std::swap(_current, _before);
    return plan;
}

void SteadyPrefix::restore(Texture2D& target, bool& alphaOnly, size_t& drawnQuads) const {
    std::memcpy(target.data(), _kept.data(), _kept.size());
    target.touch();
    alphaOnly = _keptAlphaOnly;
    drawnQuads = _keptDrawnQuads;
}

void SteadyPrefix::keep(const Texture2D& target, bool alphaOnly, size_t drawnQuads) {
    _kept.assign(target.data(), target.data() + target.byteSize());
    _keptTarget = target.getSerial();
    _keptAlphaOnly = alphaOnly;
    _keptDrawnQuads = drawnQuads;
    // The entries of this frame moved to _before in plan(): their count up
    // to here is what the pixels stand for.
    _keptLength = _pendingKeep;
}

void SteadyPrefix::reserve(size_t bytes) {
    // Written, not only reserved: the first touch of each page is the slow
    // part (a frame-sized keep took 2 ms of page faults).
    _kept.assign(bytes, 0);
    _keptLength = 0;
}

void SteadyPrefix::drop() {
    _keptLength = 0;
    _before.clear();
}

}  // namespace engine
