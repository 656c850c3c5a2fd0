#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// Holds menu items and owns a swallowing touch listener. Placed like a layer
/// at the window centre, so item positions are offsets from the centre. A
/// touch begun on an item never reaches the layers behind.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* create(std::initializer_list<MenuItem*> items) {
        return createWithArray(std::vector<MenuItem*>(items));
    }
    bool init() override;

    void addChild(Node* child) override { Layer::addChild(child); }
    void addChild(Node* child, int localZOrder) override { Layer::addChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag) override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// The item under the finger while a touch is held, or null.
    MenuItem* getSelectedItem() const { return _selected; }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    MenuItem* itemForTouch(Touch* touch) const;
    bool ancestorsVisible() const;

    bool _enabled = true;
    MenuItem* _selected = nullptr;
    bool _tracking = false;
    RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace engine
