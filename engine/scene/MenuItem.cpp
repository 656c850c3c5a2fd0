/*
 * Runs item callbacks and switches between the pictures of an image item. The pictures are
 * ordinary children held in three slots, and a change of slot, selection or enabled state ends in
 * updateImagesVisibility(), which leaves at most one of them visible. The base class flags are
 * updated first, since that choice reads them.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Menus hand their opacity down to the pictures of their items.
    setCascadeOpacityEnabled(true);
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        // Hold the item: the callback may remove it (or its whole scene).
        retain();
        // The copy keeps the running function alive even if the callback installs another one on
        // this item.
        Callback callback = _callback;
        callback(this);
        release();
    }
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    item->init();
    item->setCallback(callback);
    // An empty path leaves its slot null; without a selected or disabled picture the item falls
    // back to the normal one.
    if (!normalImage.empty())
        item->setNormalImage(Sprite::create(normalImage));
    if (!selectedImage.empty())
        item->setSelectedImage(Sprite::create(selectedImage));
    if (!disabledImage.empty())
        item->setDisabledImage(Sprite::create(disabledImage));
    item->autorelease();
    return item;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    // Setting the same picture again must stop here, since removing it below could destroy the
    // node about to be added.
    if (slot == image)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        // Pictures sit with their bottom-left corner at the item's origin, so they line up with
        // each other whatever their sizes.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // The touch rectangle comes from the content size, so it follows the normal picture; a larger
    // selected picture does not widen it. Without a normal picture the size falls back to a
    // default Size.
    setContentSize(_normal ? _normal->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
}
void MenuItemImage::setDisabledImage(Node* image) {
    replaceImage(_disabled, image);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    Node* shown = _normal;
    // The disabled picture wins even if the item is still flagged as selected. A disabled item
    // without such a picture shows the normal one, not the selected one.
    if (!isEnabled() && _disabled) {
        shown = _disabled;
    } else if (isEnabled() && isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image)
            image->setVisible(image == shown);
    }
}

}  // namespace engine
