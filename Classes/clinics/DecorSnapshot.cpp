/*
 * Draws a node tree once into a window-sized texture, leaving chosen nodes out by hiding them just
 * for the draw.
 */
#include "clinics/DecorSnapshot.h"

#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

using namespace engine;

namespace {

/// The centre of the design area.
const Vec2 kCentre(384, 512);

/// Hides nodes for a moment (a photo without its buttons) and shows them as
/// they were when it goes.
class Hidden_While {
public:
    // Each node should be listed once: a repeat would be recorded as invisible and stay hidden
    // afterwards.
    explicit Hidden_While(const std::vector<Node*>& nodes) {
        for (Node* node : nodes) {
            if (!node)
                continue;
            // The old visibility is read before hiding, so nodes that were already hidden stay so.
            _nodes.push_back({node, node->isVisible()});
            node->setVisible(false);
        }
    }
    ~Hidden_While() {
        for (const auto& [node, visible] : _nodes)
            node->setVisible(visible);
    }
    Hidden_While(const Hidden_While&) = delete;
    Hidden_While& operator=(const Hidden_While&) = delete;

private:
    std::vector<std::pair<Node*, bool>> _nodes;
};

}  // namespace

RenderTexture* DecorSnapshot::windowTarget() {
    const Size window = Director::getInstance()->getWinSize();
    RenderTexture* target =
        RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    target->setPosition(kCentre);
    return target;
}

RenderTexture* DecorSnapshot::take(Node* subject, const std::vector<Node*>& hidden) {
    RenderTexture* target = windowTarget();
    target->drawNow([&] {
        // Lives only inside the callback, so the nodes get their visibility back as soon as
        // `visit` returns.
        const Hidden_While out(hidden);
        subject->visit();
    });
    return target;
}
