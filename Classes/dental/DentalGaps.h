#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The single teeth of a mouth that gets designed teeth: one invisible dummy
/// tooth per tooth position, each with its hidden design sprite and, where a
/// gap can be, a ring. The tags tell the state: a gap that needs a design
/// has tag 1 (tooth and ring), a designed one tag 5; a dummy without a gap
/// keeps the new node's tag.
class DentalGaps {
public:
    static constexpr int kNeedsDesign = 1;
    static constexpr int kDesigned = 5;

    struct Tooth {
        bool upper = true;
        int number = 1;
        engine::Sprite* dummy = nullptr;
        engine::Sprite* design = nullptr;
        /// Null where no gap can be.
        engine::ParticleSystem* ring = nullptr;
        /// The full-mouth overlay that draws this tooth.
        engine::Sprite* overlay = nullptr;
    };

    /// The dummy tooth `number` of the upper or lower row at `place` in
    /// `parent`, invisible, with `designPicture` hidden on it; its index.
    int addTooth(engine::Node* parent, bool upper, int number, engine::Vec2 place,
                 const std::string& designPicture, engine::Sprite* overlay);
    /// The design sprite of tooth `index` moved, scaled and turned to fit.
    void fitDesign(int index, float scale, engine::Vec2 place, float rotation = 0);
    /// The same in its own place.
    void fitDesign(int index, float scale, float rotation);
    /// A ring on tooth `index` (scale 0.5, hidden) at `z` in `parent`.
    void addRing(int index, engine::Node* parent, int z);

    /// Tooth `index` is a gap now: it needs a design.
    void markGap(int index);
    bool needsDesign(int index) const;
    bool isDesigned(int index) const;
    /// The first tooth in the order they were added whose box meets `tip`
    /// and that needs a design; -1 when there is none.
    int gapUnder(const engine::Rect& tip) const;
    /// Design `design` (1 to 9) goes onto gap `index`: the tooth is drawn
    /// again and the gap is done.
    void applyDesign(int index, int design);

    /// The rings of the gaps that need a design are shown.
    void showRings();
    void hideRings();

    /// Index of tooth `number` of a row, -1 when it was not added.
    int find(bool upper, int number) const;
    const Tooth& tooth(int index) const { return Teeth[static_cast<size_t>(index)]; }
    size_t size() const { return Teeth.size(); }

private:
    std::vector<Tooth> Teeth;
};
