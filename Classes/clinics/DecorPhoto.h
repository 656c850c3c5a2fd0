#pragma once

#include <vector>

namespace engine {
class Node;
class Sprite;
struct Vec2;
}  // namespace engine

class PopupLayer;

/// The photo of a decoration scene: a shot of the scene without its buttons,
/// shown in a frame with a save button and a close button. Saving writes the
/// framed photo to "Image_Save.png" and, once the file is complete, asks the
/// host to put it into the gallery.
class DecorPhoto {
public:
    /// The tag of the photo inside the frame's layer.
    static constexpr int kPhotoTag = 5;
    static constexpr const char* kPhotoFile = "Image_Save.png";
    static constexpr const char* kFlashSound = "Camera Flashing.mp3";

    /// Builds the frame's layer, closed at (0, 0), into `parent` at z `z`,
    /// over `cover`.
    void build(engine::Node* parent, int z, engine::Node* cover);
    /// The camera button at `place` in `parent`, at scale `scale` (0 keeps it
    /// out of reach).
    void buildCamera(engine::Node* parent, const engine::Vec2& place, float scale);

    /// A tap on the camera button at `point` (in its parent's space): the
    /// tap, the button's press (to 0.56 and back to 0.6) and `take`. False
    /// when it missed.
    bool pressCameraAt(const engine::Vec2& point, engine::Node* scene,
                       const std::vector<engine::Node*>& hidden);

    /// Draws `scene` without the `hidden` nodes, puts the cut into the frame
    /// in place of an earlier photo, flashes and opens the frame.
    void take(engine::Node* scene, const std::vector<engine::Node*>& hidden);
    /// The save button's press; the frame and its photo are drawn without
    /// the frame's buttons and the `alsoHidden` nodes (null entries are
    /// skipped) and saved. The frame stays open.
    void save(std::vector<engine::Node*> alsoHidden);
    /// A tap on the close button closes the frame; false when the button does
    /// not hold `worldPoint` or the frame is closed.
    bool closeAt(const engine::Vec2& worldPoint);
    /// A tap on the save button saves; false when it does not hold
    /// `worldPoint` or the frame is closed.
    bool saveAt(const engine::Vec2& worldPoint, std::vector<engine::Node*> alsoHidden);

    PopupLayer* getLayer() const { return Layer; }
    engine::Sprite* getFrame() const { return Frame; }
    engine::Sprite* getSaveButton() const { return Save_Button; }
    engine::Sprite* getCloseButton() const { return Close_Button; }
    engine::Sprite* getCameraButton() const { return Camera_Button; }

private:
    PopupLayer* Layer = nullptr;
    engine::Sprite* Frame = nullptr;
    engine::Sprite* Save_Button = nullptr;
    engine::Sprite* Close_Button = nullptr;
    engine::Sprite* Camera_Button = nullptr;
};
