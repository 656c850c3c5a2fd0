/*
 * Keeps the node tree and derives coordinates, drawing order and running state from it. Adding a
 * child retains and links it; removing one exits it if running, cleans it up on request, then
 * unlinks and releases it. Geometry setters just mark the cached matrix dirty, and the next reader
 * rebuilds it. Actions and callbacks started on a node that is not running are registered as
 * paused, and onEnter() resumes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

int g_liveNodes = 0;
// Shared by all parents, since just the relative order among siblings matters. It starts at 1,
// while a node not yet added holds 0.
uint32_t g_nextOrderOfArrival = 1;
const std::string kUpdateKey = "__update";

}  // namespace

Node::Node() {
    ++g_liveNodes;
}

Node::~Node() {
    --g_liveNodes;
    // A node released without cleanup must not leave callbacks or listeners
    // pointing at it.
    if (Director::hasInstance()) {
        // Reached only while a director exists, so nodes destroyed after it do not call into it.
        Director* director = Director::getInstance();
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // Children were retained by this node; they lose their parent first so
    // that their own destruction does not reach back into this one.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

int Node::liveNodeCount() {
    return g_liveNodes;
}

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

// --- geometry ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    // Equal skews make a plain rotation. getRotation() reads the x one, so its result describes
    // the whole rotation just while both are equal.
    _rotationSkewX = _rotationSkewY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    _rotationSkewX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    _rotationSkewY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = _opacity;
    // The walk stops at the first parent that does not cascade, even if one further up does.
    // Integer division rounds down at each step: opacity 200 under a cascading parent of 128 gives
    // 200 * 128 / 255 = 100.
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent) {
        opacity = opacity * p->_opacity / 255;
    }
    return static_cast<uint8_t>(opacity);
}

// --- hierarchy -----------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z order set on the child earlier. The null test is needed here because the child
    // is read before the other overload can check it.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // A null child, or one that already has a parent, is ignored; to move a node, remove it from
    // its old parent first.
    if (!child || child->_parent)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->_parent)
        return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // The child is fully linked before onEnter() runs, so its handler can already use getParent()
    // and getScene(). Sorting is left to the next sortAllChildren().
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    // A child that is removed and added again gets a new number and so goes behind no sibling of
    // equal z: it is drawn last among them.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _children.push_back(child);
    _reorderChildDirty = true;
    if (_running)
        child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
        return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

// The order matters: onExit() and cleanup() run while the child still has its parent, and
// release() comes last because it may destroy the child. Without cleanup, actions and callbacks
// stay paused and resume if the node is added to a running parent again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (child->_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) {
        // Taking from the back means the erase has no later elements to shift.
        detachChild(_children.back(), _children.size() - 1, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

// Gives the first match in the current list order, which sorting can change. Tags need not be
// unique, and -1 matches children whose tag was not set.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder)
        return;
    // The arrival number stays as it was, so among equal z the child returns to its place by order
    // of adding. Without a parent the value is kept for a later addChild(child).
    _localZOrder = z;
    if (_parent)
        _parent->_reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty)
        return;
    // Insertion sort: stable, allocation-free, and the list is nearly sorted.
    for (size_t i = 1; i < _children.size(); ++i) {
        Node* node = _children[i];
        size_t j = i;
        // Moves larger entries one place up until the node fits. With z values 0, 2, 1 the last
        // node passes the 2 and stops at the 0, giving 0, 1, 2; equal z is settled by arrival
        // number.
        while (j > 0 && (node->_localZOrder < _children[j - 1]->_localZOrder ||
                         (node->_localZOrder == _children[j - 1]->_localZOrder &&
                          node->_orderOfArrival < _children[j - 1]->_orderOfArrival))) {
            _children[j] = _children[j - 1];
            --j;
        }
        _children[j] = node;
    }
    _reorderChildDirty = false;
}

// Climbs to the root, which may be this node itself. A tree whose root is not a Scene gives null.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- transforms ----------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    // The cache fields are mutable so that this const getter can refresh them. A setter that
    // changes an input of the matrix must mark it dirty, or the old matrix would be returned here.
    if (!_transformDirty)
        return _transform;

    // p_parent = position + R(-rotation) * diag(scale) * K(skew) * (p - anchor * size)
    const float rx = -degreesToRadians(_rotationSkewX);
    const float ry = -degreesToRadians(_rotationSkewY);
    // The x axis turns with the y rotation skew and the y axis with the x one,
    // so equal values give a plain rotation.
    const float ax = std::cos(ry) * _scaleX, bx = std::sin(ry) * _scaleX;
    // With both skews at 90 and scale 1, the x axis becomes (0, -1) and the y axis (1, 0), which
    // is a clockwise quarter turn with y up.
    const float cy = -std::sin(rx) * _scaleY, dy = std::cos(rx) * _scaleY;
    const float tanX = std::tan(degreesToRadians(_skewX));
    const float tanY = std::tan(degreesToRadians(_skewY));

    AffineTransform m;
    // [ax cy] * [1    tanX]
    // [bx dy]   [tanY 1   ]
    m.a = ax + cy * tanY;
    m.b = bx + dy * tanY;
    m.c = ax * tanX + cy;
    m.d = bx * tanX + dy;

    // The translation places the anchor, not the corner, at the origin point. For size 100 x 50,
    // anchor 0.5, scale 2 and position (10, 20), the anchor is (50, 25), so tx = 10 - 100 = -90
    // and ty = 20 - 50 = -30. When the anchor is ignored for the position, the origin becomes (60,
    // 45) and the result (-40, -5).
    const Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width,
                              _anchorPoint.y * _contentSize.height);
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition)
        origin += anchorInPoints;
    m.tx = origin.x - (m.a * anchorInPoints.x + m.c * anchorInPoints.y);
    m.ty = origin.y - (m.b * anchorInPoints.x + m.d * anchorInPoints.y);

    _transform = m;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Parents multiply from the left, so a point passes through this node's matrix first and the
    // root's last.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // The last argument starts the action paused while the node is not running.
    Director::getInstance()->getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ----------------------------------------------------------------

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    // As with actions, the callback starts paused outside the running scene, so the delay counts
    // from onEnter() in that case.
    Director::getInstance()->getScheduler()->scheduleOnce(callback, this, delay, !_running, key);
}

void Node::schedule(const SchedulerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(const SchedulerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !_running, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    // Interval 0 asks for a call per frame. The reserved key lets unscheduleUpdate() find this
    // entry, so other callbacks of the node should not use it.
    schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::update(float) {}

// --- life cycle ----------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited: a child added by a handler in the loop is then entered
    // at once by insertChild(). The _running test below keeps the loop from entering it a second
    // time.
    _running = true;
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    // Index loop: a child's onEnter may add siblings.
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!_children[i]->_running)
            _children[i]->onEnter();
    }
}

void Node::onExit() {
    Director* director = Director::getInstance();
    // Pausing keeps the actions and callbacks registered, so a later onEnter() can continue them;
    // dropping them is the work of cleanup().
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    _running = false;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i]->_running)
            _children[i]->onExit();
    }
}

// Unlike onExit() this discards actions, callbacks and listeners for good, through the whole
// subtree. A node added again afterwards has nothing left to resume.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->cleanup();
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden node skips its whole subtree, whatever the children's own flags say.
    if (!_visible)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Must come before the loops: the first one stops at the first child with z of 0 or more, so
    // it relies on sorted order. Children with z -2 and -1 are drawn behind this node's content,
    // those with 0 and 1 over it.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, transform);
}

void Node::visit() {
    visit(*Director::getInstance()->getRenderer(), AffineTransform::identity());
}

// A plain node draws nothing itself and just groups and places its children.
void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
