#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;

/// Base of the scene graph. Positions are in the parent's space (design
/// units, y up); rotation is in degrees, clockwise on screen. A node holds a
/// reference to each of its children.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale; meaningful when both scales are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    /// Sets both rotation skews.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationSkewX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationSkewX; }
    float getRotationSkewY() const { return _rotationSkewY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    /// When set, the position names the bottom-left corner of the content
    /// while scale and rotation still pivot about the anchor (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // --- look ---------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    /// Children multiply their opacity by this node's (menus and their items).
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    /// The opacity actually drawn: own opacity times that of cascading parents.
    uint8_t getDisplayedOpacity() const;

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- hierarchy ----------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// Children in drawing order: by local z, then by the order of adding.
    void sortAllChildren();

    /// The scene this node belongs to, or null.
    Scene* getScene() const;

    // --- transforms ---------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The content rectangle mapped into the parent's space (children and
    /// flips do not change it).
    Rect getBoundingBox() const;

    // --- actions ------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Actions started and not yet removed; the game's busy guard.
    size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------
    using SchedulerCallback = std::function<void(float dt)>;
    /// Calls `callback` once, `delay` seconds from now (time counts while the node runs).
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    /// Calls `callback` every `interval` seconds (0 = every frame).
    void schedule(const SchedulerCallback& callback, float interval, const std::string& key);
    void schedule(const SchedulerCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Calls `update(dt)` every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // --- life cycle ---------------------------------------------------------
    /// Called when the node becomes part of the running scene.
    virtual void onEnter();
    virtual void onExit();
    /// Stops actions and callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- drawing ------------------------------------------------------------
    /// Draws the node and its children with `parentTransform` standing for
    /// the parent's node-to-target transform. The argument-free form draws
    /// into whatever the renderer targets now, as if the parent stood at the
    /// origin.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    void visit();
    /// Draws this node's own content; `transform` maps node space to the target.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    /// Number of nodes created and not yet destroyed (leak checks in tests).
    static int liveNodeCount();

protected:
    Node();
    void markTransformDirty() { _transformDirty = true; }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotationSkewX = 0;
    float _rotationSkewY = 0;
    float _skewX = 0;
    float _skewY = 0;
    bool _ignoreAnchorPointForPosition = false;

    uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _visible = true;
    bool _cascadeOpacity = false;

    int _tag = -1;
    std::string _name;
    int _localZOrder = 0;
    uint32_t _orderOfArrival = 0;
    bool _reorderChildDirty = false;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _running = false;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
};

}  // namespace engine
