#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

/// A pop-up: a full-window layer that opens over a dark cover and closes by
/// shrinking to scale 0, when nothing in it can be hit. The cover is a node of
/// the scene, shared by the scene's pop-ups; its opacity tells what stands:
/// up and at rest, a pop-up is open; clear and at rest, none is. While the
/// pop-up or its cover runs an action, something is opening or closing and
/// the pop-up is busy.
class PopupLayer : public engine::Layer {
public:
    /// The cover's opacity while a pop-up is open.
    static constexpr uint8_t kCoverUp = 255;

    /// Where the pop-up goes while it opens or closes.
    enum class Travel {
        Stay,   ///< keeps its place; only its scale changes
        Glide,  ///< moves to the open or closed place while it scales
        Jump,   ///< opening: first jumps to the open place; closing: jumps to
                ///< the closed place once it has shrunk
    };

    /// One opening or closing. The pop-up waits `wait`, then scales in
    /// `seconds`; the cover waits `coverWait`, then fades in `coverSeconds`.
    struct Motion {
        float wait = 0;
        float seconds = 0.2f;
        float coverWait = 0;
        float coverSeconds = 0.2f;
        /// The cover counts as busy at least this long, even when its fade
        /// ends sooner (0: only while it waits and fades).
        float coverBusy = 0;
        Travel travel = Travel::Glide;
    };

    /// A closed pop-up (scale 0) at `closedPlace` over `cover`, which the
    /// scene owns and places; opening takes it to `openPlace`.
    static PopupLayer* create(engine::Node* cover, const engine::Vec2& openPlace,
                              const engine::Vec2& closedPlace);

    /// Scales to 1 and darkens the cover to `kCoverUp`.
    void open(const Motion& motion);
    /// Scales to 0 and clears the cover.
    void close(const Motion& motion);

    /// The cover is up and at rest: a pop-up stands open.
    bool isOpen() const;
    /// The cover is clear and at rest: no pop-up stands open, opens or closes.
    bool isCoverClear() const;
    /// The pop-up or its cover is moving.
    bool isBusy() const;
    /// Not collapsed: opening, open or closing.
    bool isShown() const;

    /// `worldPoint` in the pop-up's space; false while the pop-up is closed
    /// (scale 0): then nothing in it can be hit.
    bool pointIn(const engine::Vec2& worldPoint, engine::Vec2& local) const;
    /// `child`, a node of the pop-up, holds `worldPoint` in its bounding box;
    /// always false while the pop-up is closed.
    bool hits(const engine::Node* child, const engine::Vec2& worldPoint) const;

    engine::Node* getCover() const { return Cover; }
    const engine::Vec2& getOpenPlace() const { return Open_Place; }
    const engine::Vec2& getClosedPlace() const { return Closed_Place; }

private:
    PopupLayer() = default;

    /// The pop-up's own part of a motion: to `scale` and, travelling, `place`.
    void move(const Motion& motion, float scale, const engine::Vec2& place);
    void fadeCover(const Motion& motion, uint8_t opacity);

    engine::Node* Cover = nullptr;
    engine::Vec2 Open_Place;
    engine::Vec2 Closed_Place;
};
