#include "engine/render/OcclusionPlan.h"

#include "engine/render/raster/TriangleRasterizer.h"

namespace engine {

void OcclusionPlan::plan(const std::vector<Command>& commands, size_t from, size_t keepAt,
                         size_t depth, bool alphaOnly, const Texture2D& frameTarget,
                         const QuadRasterizer& quads) {
    _leftOutOf.assign(commands.size(), -1);
    _used = 0;
    // Runs of draws into the frame target with every channel written; any
    // other command (a clear, another target, a custom command that may
    // read the pixels, a colour mask) ends a run.
    bool masked = alphaOnly;
    size_t runStart = from;
    for (size_t i = from; i <= commands.size(); ++i) {
        const bool draw =
            i < commands.size() && (std::holds_alternative<QueuedQuad>(commands[i]) ||
                                    std::holds_alternative<QueuedTriangles>(commands[i]));
        const bool inRun = draw && depth == 0 && !masked && i != keepAt;
        if (!inRun) {
            if (i > runStart)
                sweep(commands, runStart, i, frameTarget, quads);
            runStart = draw && depth == 0 && !masked ? i : i + 1;
        }
        if (i == commands.size())
            break;
        if (std::holds_alternative<QueuedBegin>(commands[i])) {
            ++depth;
        } else if (std::holds_alternative<QueuedEnd>(commands[i])) {
            depth -= depth > 0;
        } else if (const auto* mask = std::get_if<QueuedColorMask>(&commands[i])) {
            masked = mask->alphaOnly;
        }
    }
}

void OcclusionPlan::sweep(const std::vector<Command>& commands, size_t begin, size_t end,
                          const Texture2D& target, const QuadRasterizer& quads) {
    _paintedOver.reset(target.getPixelsHigh());
    for (size_t i = end; i-- > begin;) {
        const auto* q = std::get_if<QueuedQuad>(&commands[i]);
        const auto* t = std::get_if<QueuedTriangles>(&commands[i]);
        // Triangles leave out what is painted over them, and paint over
        // nothing for certain themselves.
        int firstRow = 0, lastRow = 0;
        if (!_paintedOver.isEmpty() &&
            (q ? quads.mayLeaveOut(target, q->quad, false, kPixels, firstRow, lastRow)
               : t && TriangleRasterizer::rowsOf(target, t->triangles, firstRow, lastRow))) {
            if (_used == _leftOut.size())
                _leftOut.emplace_back();
            if (_leftOut[_used].copyRows(_paintedOver, firstRow, lastRow))
                _leftOutOf[i] = static_cast<int>(_used++);
        }
        // Nothing of the run lies under its first draw.
        if (q && i > begin)
            quads.addOpaqueRuns(target, q->quad, false, kPixels, _paintedOver);
    }
}

}  // namespace engine
