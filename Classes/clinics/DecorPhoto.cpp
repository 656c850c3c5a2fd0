#include "clinics/DecorPhoto.h"

#include <string>
#include <utility>

#include "clinics/DecorPopup.h"
#include "clinics/DecorSnapshot.h"
#include "clinics/PopupLayer.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/SceneBase.h"
#include "core/mHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const Vec2 kCentre(384, 512);
// The part of the scene cut from the shot, and its size in the frame.
const Rect kPhotoCut(60, 80, 670, 950);
constexpr float kPhotoScale = 0.8f;

}  // namespace

void DecorPhoto::build(Node* parent, int z, Node* cover) {
    Layer = PopupLayer::create(cover, Vec2(0, 0), Vec2(0, 0));
    parent->addChild(Layer, z);
    Frame = mHelper::addSprite(Layer, "Camara_Frame.png", kCentre, 5);
    Save_Button = Sprite::create("Save_Photos.png");
    Save_Button->setPosition(
        (Frame->getContentSize().width + Save_Button->getContentSize().width) / 2, 145);
    Layer->addChild(Save_Button, 5);
    Close_Button = Sprite::create("Pop_close.png");
    Close_Button->setPosition(DecorPopup::closeButtonPlace(Frame, Close_Button));
    Layer->addChild(Close_Button, 5);
}

void DecorPhoto::buildCamera(Node* parent, const Vec2& place, float scale) {
    Camera_Button = mHelper::addSprite(parent, "Btn_Camara.png", place);
    Camera_Button->setScale(scale);
}

bool DecorPhoto::pressCameraAt(const Vec2& point, Node* scene, const std::vector<Node*>& hidden) {
    // A collapsed button still has a box of one point; it is out of reach.
    if (Camera_Button->getScale() == 0 || !ToolContact::contains(Camera_Button, point))
        return false;
    GameSound::playTap();
    SceneBase::runPressPulse(Camera_Button, 0.56f, 0.6f);
    take(scene, hidden);
    return true;
}

void DecorPhoto::take(Node* scene, const std::vector<Node*>& hidden) {
    RenderTexture* shot = DecorSnapshot::take(scene, hidden);

    Layer->removeChildByTag(kPhotoTag);
    // The shot keeps its first row at the bottom: flipped, the photo stands upright.
    Sprite* photo = Sprite::createWithTexture(shot->getTexture(), kPhotoCut);
    photo->setFlippedY(true);
    photo->setPosition(kCentre);
    photo->setScale(kPhotoScale);
    photo->setTag(kPhotoTag);
    Layer->addChild(photo);

    GameSound::playEffect(kFlashSound);
    DecorPopup::open(Layer);
}

bool DecorPhoto::closeAt(const Vec2& worldPoint) {
    if (!Layer->hits(Close_Button, worldPoint))
        return false;
    DecorPopup::closeWithButton(Layer, Close_Button);
    return true;
}

bool DecorPhoto::saveAt(const Vec2& worldPoint, std::vector<Node*> alsoHidden) {
    if (!Layer->hits(Save_Button, worldPoint))
        return false;
    save(std::move(alsoHidden));
    return true;
}

void DecorPhoto::save(std::vector<Node*> alsoHidden) {
    GameSound::playTap();
    SceneBase::runPressPulse(Save_Button, 0.8f);

    alsoHidden.push_back(Close_Button);
    alsoHidden.push_back(Save_Button);
    RenderTexture* picture = DecorSnapshot::take(Layer, alsoHidden);

    engine::log("Path is => %s", FileUtils::instance().getWritablePath().c_str());
    // The host reads the file, so the gallery is asked only once it is complete.
    picture->saveToFile(kPhotoFile, true, [](RenderTexture*, const std::string&) {
        mHelper::saveImageToCameraRoll();
    });
}
