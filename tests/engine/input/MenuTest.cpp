/*
 * Puts a menu with two items over a layer that listens for touches itself, then checks who gets
 * each touch. Item callbacks write names to one list and the layer's listener writes to another,
 * so a test can see both that the right item ran and that the layer heard nothing, or the reverse.
 * The harness supplies the touches at fixed points.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"

using namespace engine;
using tendwell::testing::Harness;

namespace {

class MenuTouch : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        auto* listener = EventListenerTouchOneByOne::create();
        // The layer claims whatever reaches it, so an empty layerTouches means that the menu took
        // the touch first.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            layerTouches.push_back("began");
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { layerTouches.push_back("ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer);

        first = makeItem("first", Vec2(-100, 0));
        second = makeItem("second", Vec2(100, 0));
        menu = Menu::create({first, second});
        // The order of 10 places the menu in front of the layer, whose listener has scene graph
        // priority, so the menu is asked first.
        layer->addChild(menu, 10);
        harness.runScene(scene);
    }

    // Builds an item with blank sprites instead of picture files; the explicit 80 by 40 size gives
    // it an area to touch. The callback marks a null sender in the name it records, so comparing
    // with plain "first" also checks that a sender was passed.
    MenuItemImage* makeItem(const std::string& name, Vec2 offset) {
        MenuItemImage* item = MenuItemImage::create("", "", [this, name](Ref* sender) {
            activated.push_back(name + (sender ? "" : "(no sender)"));
        });
        item->setNormalImage(Sprite::create());
        item->setSelectedImage(Sprite::create());
        item->setContentSize(Size(80, 40));
        item->setPosition(offset);
        return item;
    }

    Harness harness;
    Menu* menu = nullptr;
    MenuItemImage* first = nullptr;
    MenuItemImage* second = nullptr;
    std::vector<std::string> activated;
    std::vector<std::string> layerTouches;
    // The menu's origin is the window centre (384, 512).
    const Vec2 onFirst{284, 512};
    // The second item's centre is (484, 512) and it reaches 20 up and down, so 520 is off centre
    // but still inside.
    const Vec2 onSecond{484, 520};
    // Far above both items, which end at y 532.
    const Vec2 nowhere{384, 900};
};

}  // namespace

TEST_F(MenuTouch, ItemsArePlacedAsOffsetsFromTheWindowCentre) {
    // (40, 20) is the middle of the 80 by 40 item, which must land at 384 - 100 = 284 across and
    // 512 up.
    const Vec2 world = first->convertToWorldSpace(Vec2(40, 20));
    EXPECT_NEAR(world.x, 284, 1e-3);
    EXPECT_NEAR(world.y, 512, 1e-3);
}

TEST_F(MenuTouch, ATapOnAnItemRunsItsCallbackAndNeverReachesTheLayer) {
    harness.touchDown(onFirst);
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    harness.touchUp(onFirst);
    EXPECT_EQ(activated, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(layerTouches.empty());
    EXPECT_FALSE(first->isSelected());
}

TEST_F(MenuTouch, TheItemUnderTheFingerWhenTheTouchEndsIsTheOneThatRuns) {
    harness.touchDown(onFirst);
    // The touch stays with the menu while it moves, and the selection passes from one item to the
    // other.
    harness.touchMove(onSecond);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    harness.touchUp(onSecond);
    EXPECT_EQ(activated, (std::vector<std::string>{"second"}));

    // Begun on an item, ended off every item: nothing runs and the layer
    // still never sees the touch.
    harness.touchDown(onFirst);
    harness.touchUp(nowhere);
    // Still the one entry from the first half of the test, so the second touch added none.
    EXPECT_EQ(activated.size(), 1u);
    EXPECT_TRUE(layerTouches.empty());
}

TEST_F(MenuTouch, HiddenOrDisabledItemsAndMenusLetTouchesFallThrough) {
    struct Case {
        const char* name;
        std::function<void()> apply;
    };
    // Each entry makes the first item untouchable in a different way, at the item, the menu or the
    // layer above them.
    const std::vector<Case> cases = {
        {"hidden item", [&] { first->setVisible(false); }},
        {"disabled item", [&] { first->setEnabled(false); }},
        {"disabled menu", [&] { menu->setEnabled(false); }},
        {"hidden menu", [&] { menu->setVisible(false); }},
        {"hidden ancestor", [&] { menu->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        layerTouches.clear();
        harness.tap(onFirst);
        EXPECT_TRUE(activated.empty());
        // Holds for the hidden ancestor as well: that ancestor is the layer, and its own listener
        // still hears the touch while it is invisible.
        EXPECT_EQ(layerTouches, (std::vector<std::string>{"began", "ended"}));
        // Undoes every switch, whichever was used; a change left in place would let later cases
        // pass because of an earlier one.
        first->setVisible(true);
        first->setEnabled(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        menu->getParent()->setVisible(true);
    }
}

TEST_F(MenuTouch, ItemsTakeTheMenusOpacity) {
    // The opacity has to come down two levels, from the menu to the item and on to its image. Both
    // are fully opaque themselves, so 128 arrives unchanged.
    menu->setOpacity(128);
    EXPECT_EQ(first->getDisplayedOpacity(), 128);
    EXPECT_EQ(first->getNormalImage()->getDisplayedOpacity(), 128);
}
