#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// A touchable item of a menu. It runs its callback with itself as the sender.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { _callback = std::move(callback); }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    /// Runs the callback (enabled items only).
    virtual void activate();
    /// The touchable rectangle in the parent's (menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();

private:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

/// A menu item showing a normal, a selected and optionally a disabled picture.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);

    /// Replaces the picture of a state; the item takes the normal picture's size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    MenuItemImage() = default;
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace engine
