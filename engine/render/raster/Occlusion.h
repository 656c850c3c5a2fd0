#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// Per target row, the runs of columns [begin, end) that later draws are known
/// to paint over with opaque texels, so that a draw under them may leave
/// those pixels out (the frame's bytes stay the same). It holds rows
/// [firstRow, firstRow + rows): a copy of just the rows one draw covers.
class Occlusion {
public:
    struct Run {
        int begin = 0, end = 0;
        int length() const { return end - begin; }
    };
    /// Runs kept per row. Sprites scattered over a row leave several apart;
    /// past this many the shortest goes, so a row is drawn in few parts.
    static constexpr int kRunsPerRow = 4;

    /// Empty, for a target of `rows` rows.
    void reset(int rows) { reset(0, rows); }
    /// Empty, for rows [firstRow, firstRow + rows).
    void reset(int firstRow, int rows) {
        _firstRow = firstRow;
        _rowCount = std::max(rows, 0);
        _rows.assign(static_cast<size_t>(_rowCount), Row{});
        _any = false;
    }
    /// Adds a run to the row's, joined with those it touches.
    [[gnu::always_inline]] void add(int row, int begin, int end) {
        row -= _firstRow;
        if (row < 0 || row >= _rowCount || begin >= end)
            return;
        _rows[static_cast<size_t>(row)].add(Run{begin, end});
        _any = true;
    }
    /// Becomes `from`'s rows [firstRow, lastRow); false (and empty) when
    /// none of them has a run.
    bool copyRows(const Occlusion& from, int firstRow, int lastRow) {
        _firstRow = firstRow;
        _any = false;
        // The rows both cover, copied as a block, and only the rest cleared:
        // every picture of a frame takes a copy of its rows.
        const int last = std::max(firstRow, lastRow);
        const int lo = std::clamp(from._firstRow, firstRow, last);
        const int hi = std::clamp(from._firstRow + from._rowCount, lo, last);
        // Rows kept from the copy before are overwritten, not cleared first.
        _rowCount = last - firstRow;
        _rows.resize(static_cast<size_t>(_rowCount));
        std::fill(_rows.begin(), _rows.begin() + (lo - firstRow), Row{});
        if (lo < hi) {
            const auto source = from._rows.begin() + (lo - from._firstRow);
            std::copy(source, source + (hi - lo), _rows.begin() + (lo - firstRow));
            _any =
                std::any_of(source, source + (hi - lo), [](const Row& r) { return r.count > 0; });
        }
        std::fill(_rows.begin() + (hi - firstRow), _rows.end(), Row{});
        return _any;
    }
    bool isEmpty() const { return !_any; }

    /// Calls `draw(a, b)`, left to right, for the parts of the row's columns
    /// [first, last) that no run covers; columns count from target column x0.
    template <typename Draw>
    void forUncovered(int row, int x0, int first, int last, Draw&& draw) const {
        row -= _firstRow;
        int at = first;
        if (row >= 0 && row < _rowCount) {
            const Row& r = _rows[static_cast<size_t>(row)];
            for (int i = 0; i < r.count && at < last; ++i) {
                const int begin = std::clamp(r.runs[i].begin - x0, at, last);
                const int end = std::clamp(r.runs[i].end - x0, begin, last);
                if (begin >= end)
                    continue;
                if (at < begin)
                    draw(at, begin);
                at = end;
            }
        }
        if (at < last)
            draw(at, last);
    }
    /// The row's runs, left to right.
    std::vector<Run> runsOf(int row) const;

private:
    /// Runs in order, none touching the next.
    struct Row {
        Run runs[kRunsPerRow];
        int count = 0;
        [[gnu::always_inline]] void add(Run run);
    };

    std::vector<Row> _rows;
    int _rowCount = 0;  ///< _rows.size(), kept: the row tests are per pixel run
    int _firstRow = 0;
    bool _any = false;
};

inline void Occlusion::Row::add(Run run) {
    // The first run that reaches the new one; those before it lie left of it.
    int i = 0;
    while (i < count && runs[i].end < run.begin)
        ++i;
    if (i < count && runs[i].begin <= run.end) {
        // Most often it lies inside one already: the sprites under a large
        // opaque one.
        if (runs[i].begin <= run.begin && run.end <= runs[i].end)
            return;
        // The runs it touches become one.
        int j = i;
        Run joined = run;
        for (; j < count && runs[j].begin <= joined.end; ++j)
            joined = Run{std::min(joined.begin, runs[j].begin), std::max(joined.end, runs[j].end)};
        runs[i] = joined;
        if (j > i + 1) {  // it bridged a gap: those after move down
            std::copy(runs + j, runs + count, runs + i + 1);
            count -= j - i - 1;
        }
        return;
    }
    if (count == kRunsPerRow) {
        // Full: the shortest of them all goes, the new one among them.
        Run* shortest = std::min_element(
            runs, runs + count, [](const Run& a, const Run& b) { return a.length() < b.length(); });
        if (shortest->length() >= run.length())
            return;
        const int gone = static_cast<int>(shortest - runs);
        std::copy(runs + gone + 1, runs + count, runs + gone);
        --count;
        i -= gone < i;
    }
    std::copy_backward(runs + i, runs + count, runs + count + 1);
    runs[i] = run;
    ++count;
}

}  // namespace engine
