/*
 * Turns a single touch into the highlighting and activation of menu items. Entering the scene
 * registers a swallowing listener whose callbacks lead to the touch methods, and leaving removes
 * it. Between touch begin and end, _tracking marks the touch as claimed and _selected holds the
 * item under the finger. Items are looked up afresh on begin, move and end, so the finger may
 * slide from one to another.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->init();
    int z = 0;
    // Later items get a higher z, so where two overlap the later one is drawn on top and is also
    // the first one tested for a touch.
    for (MenuItem* item : items)
        menu->addChild(item, z++);
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    Layer::init();
    const Size win = Director::getInstance()->getWinSize();
    // Local origin at the window centre: item positions are offsets from it.
    setPosition(Vec2(win.width / 2, win.height / 2));
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    Layer::addChild(child, localZOrder, tag);
}

void Menu::onEnter() {
    Layer::onEnter();
    // A listener that is still registered is kept, so entering again does not deliver a touch
    // twice.
    if (_listener)
        return;
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    _listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    _listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    _listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), this);
}

void Menu::onExit() {
    if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
        _listener.reset();
    }
    // A touch cut off by leaving must not stay claimed, or onTouchBegan would refuse touches after
    // the next onEnter.
    _tracking = false;
    _selected = nullptr;
    Layer::onExit();
}

// Hiding a parent leaves this node's own flag set, so the whole chain up to the root has to be
// checked.
bool Menu::ancestorsVisible() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

// The touch is mapped into menu space because rect() gives the item's box in its parent's space.
// Children that are not menu items, and hidden or disabled items, are passed over, so an item
// beneath them can still be hit.
MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // Topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one finger is tracked a second one is refused. Returning false leaves the touch
    // unclaimed.
    if (_tracking || !_enabled || !ancestorsVisible())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    _selected = item;
    _tracking = true;
    item->selected();
    return true;
}

// The highlight follows the finger: sliding off an item leaves _selected null while tracking goes
// on, and sliding onto another item selects that one.
void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (item == _selected)
        return;
    if (_selected)
        _selected->unselected();
    _selected = item;
    if (_selected)
        _selected->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    // The finger may have left the item since the last move, so the old highlight is dropped
    // before the final item is taken. Released over no item, the touch activates nothing.
    if (item != _selected && _selected)
        _selected->unselected();
    _selected = item;
    _tracking = false;
    if (_selected) {
        _selected->unselected();
        MenuItem* chosen = _selected;
        // The state is reset before activate() because the callback may remove this menu; no
        // member is used after that call.
        _selected = nullptr;
        chosen->activate();
    }
}

void Menu::onTouchCancelled() {
    if (_selected)
        _selected->unselected();
    _selected = nullptr;
    _tracking = false;
}

}  // namespace engine
