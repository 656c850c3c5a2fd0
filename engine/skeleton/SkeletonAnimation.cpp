/*
 * Puts a skeleton into the scene as a node. Creation takes data from the cache or the caller,
 * builds the node's own Skeleton on it and derives content size and anchor from the setup bounds.
 * Animation requests go by name through the data to the track state. Each update advances that
 * state, applies it to the skeleton and refreshes world transforms, which draw() then hands to the
 * drawer with placement and tint.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    return createWithData(SkeletonDataCache::instance().load(jsonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonAnimation();
    node->initWithData(std::move(data));
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init())
        return false;
    // Null is replaced by empty data, so the rest of the class can use _data and _skeleton without
    // null checks.
    _data = data ? std::move(data) : std::make_shared<const SkeletonData>("");
    _skeleton = std::make_unique<Skeleton>(_data);
    // Bounds with origin (-50, 0) and size 200 by 100 give the anchor (0.25, 0). A side of zero
    // length gets anchor 0 instead of a division by zero.
    const Rect& bounds = _data->getSetupBounds();
    setContentSize(bounds.size);
    // The anchor that puts the skeleton's origin at the node's position.
    setAnchorPoint(Vec2(bounds.size.width > 0 ? -bounds.origin.x / bounds.size.width : 0,
                        bounds.size.height > 0 ? -bounds.origin.y / bounds.size.height : 0));
    scheduleUpdate();
    return true;
}

bool SkeletonAnimation::checkTrack(int track) const {
    if (AnimationState::isValidTrack(track))
        return true;
    log("%s: track %d does not exist", _data->getName().c_str(), track);
    return false;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // The name is checked before the track, so when both are wrong only the name is logged. The
    // clip found belongs to _data, which the node keeps.
    const AnimationClip* animation = _data->findAnimation(name);
    if (!animation) {
        log("%s: no animation '%s'", _data->getName().c_str(), name.c_str());
        return false;
    }
    if (!checkTrack(track))
        return false;
    _state.setAnimation(track, *animation, loop);
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationClip* animation = _data->findAnimation(name);
    if (!animation) {
        log("%s: no animation '%s'", _data->getName().c_str(), name.c_str());
        return false;
    }
    if (!checkTrack(track))
        return false;
    _state.addAnimation(track, *animation, loop, delay);
    return true;
}

void SkeletonAnimation::clearTracks() {
    _state.clearTracks();
    // Applied here rather than left to the next update(), so that a draw or bounds query straight
    // afterwards already sees the setup pose.
    _state.apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    // The order matters: time first, then the pose at that time, then the world transforms built
    // from it. Swapping the last two would draw the bones one update late.
    _state.update(dt);
    _state.apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform) {
    // Skeleton space sits so that its origin is the anchor point.
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    // Undoes the anchor choice made in initWithData(): anchor (0.25, 0) on a 200 by 100 node moves
    // the skeleton's origin to (50, 0) in node space.
    const AffineTransform toTarget =
        transform * AffineTransform::translation(anchor.x * size.width, anchor.y * size.height);
    const Color3B& color = getColor();
    // Bytes become factors from 0 to 1, so a white, fully opaque node leaves the skeleton's
    // colours unchanged.
    const Color4F tint{float(color.r) / 255, float(color.g) / 255, float(color.b) / 255,
                       float(getDisplayedOpacity()) / 255};
    _drawer.draw(*_skeleton, renderer, toTarget, tint);
}

}  // namespace engine
