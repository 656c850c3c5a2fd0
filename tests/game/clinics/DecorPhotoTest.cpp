/*
 * Checks the photo feature of a decoration scene. Tapping the camera takes a picture of the scene
 * without the listed buttons and opens a frame that shows it; from there the photo can be saved or
 * the frame closed. Saving writes a file first and asks the host for the gallery a moment later.
 * The save and close buttons depend on the frame being open, so the tests wait after taking a
 * photo.
 */
#include "clinics/DecorPhoto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clinics/PopupLayer.h"
#include "core/GameApp.h"
#include "engine/scene/Sprite.h"
#include "game/clinics/CoverSceneFixture.h"

using engine::Sprite;
using engine::Vec2;
using tendwell::testing::CoverSceneTest;

namespace {

const Vec2 kCamera(700, 960);

/// A scene with one picture, two buttons the photo leaves out, the frame
/// and the camera, and an application object for the gallery request.
class DecorPhotoTest : public CoverSceneTest {
protected:
    // Each test calls this first, since the camera scale differs between them. One button starts
    // hidden, to show that a photo does not make it visible afterwards.
    void build(float cameraScale) {
        picture = Sprite::create("Popup.png");
        picture->setPosition(384, 512);
        scene->addChild(picture, 0);
        button = Sprite::create("Drawing_Pencilcolorbutton.png");
        button->setPosition(100, 170);
        scene->addChild(button, 0);
        hiddenButton = Sprite::create("Drawing_Pencilcolorbutton.png");
        hiddenButton->setVisible(false);
        scene->addChild(hiddenButton, 0);
        photo.build(scene, 5, cover);
        photo.buildCamera(scene, kCamera, cameraScale);
    }

    int photosInFrame() const {
        int photos = 0;
        // Counts by tag, so other children of the frame do not disturb the number.
        for (engine::Node* child : photo.getLayer()->getChildren())
            photos += child->getTag() == DecorPhoto::kPhotoTag ? 1 : 0;
        return photos;
    }

    GameApp app;
    DecorPhoto photo;
    Sprite* picture = nullptr;
    Sprite* button = nullptr;
    Sprite* hiddenButton = nullptr;
};

TEST_F(DecorPhotoTest, ACameraAtScaleZeroCannotBeTapped) {
    build(0);
    // Not even on its very centre, where its collapsed box still lies.
    EXPECT_FALSE(photo.pressCameraAt(kCamera, scene, {}));
    // Gives a frame opened by mistake the time to show itself before the checks.
    harness.runFor(0.5f);
    EXPECT_EQ(photosInFrame(), 0);
    EXPECT_TRUE(effectsPlayed("tap.mp3").empty());
    EXPECT_EQ(photo.getLayer()->getScale(), 0);
}

TEST_F(DecorPhotoTest, TheCameraTakesAPhotoWithoutTheButtonsAndOpensTheFrame) {
    build(0.6f);
    // The list mixes a visible button, a hidden one and a null, and the photo must cope with all
    // three.
    ASSERT_TRUE(photo.pressCameraAt(kCamera, scene, {button, hiddenButton, nullptr}));
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    EXPECT_EQ(effectsPlayed(DecorPhoto::kFlashSound).size(), 1u);
    EXPECT_EQ(photosInFrame(), 1);
    // The buttons are back as they were.
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(hiddenButton->isVisible());

    harness.runFor(0.5f);
    EXPECT_TRUE(photo.getLayer()->isOpen());
    // The camera ends at the scale it was built with, not at 1.
    EXPECT_FLOAT_EQ(photo.getCameraButton()->getScale(), 0.6f);

    auto* shot = dynamic_cast<Sprite*>(photo.getLayer()->getChildByTag(DecorPhoto::kPhotoTag));
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->isFlippedY());
    // At scale 0.8 the 670 x 950 photo covers 536 x 760 in the frame.
    EXPECT_EQ(shot->getContentSize(), engine::Size(670, 950));
    EXPECT_FLOAT_EQ(shot->getScale(), 0.8f);
}

TEST_F(DecorPhotoTest, ASecondPhotoReplacesTheFirst) {
    build(0.6f);
    photo.take(scene, {});
    // The second photo comes at once, without waiting for the frame to open.
    photo.take(scene, {});
    EXPECT_EQ(photosInFrame(), 1);
}

TEST_F(DecorPhotoTest, ItsButtonsAnswerOnlyWhileTheFrameIsOpen) {
    build(0.6f);
    const Vec2 save = photo.getSaveButton()->getPosition();
    const Vec2 close = photo.getCloseButton()->getPosition();
    // The right places are touched, but the frame is still closed, so neither button answers.
    EXPECT_FALSE(photo.saveAt(save, {}));
    EXPECT_FALSE(photo.closeAt(close));

    photo.take(scene, {});
    harness.runFor(0.5f);
    EXPECT_FALSE(photo.saveAt(Vec2(10, 10), {}));
    EXPECT_TRUE(photo.closeAt(close));
    harness.runFor(0.4f);
    EXPECT_EQ(photo.getLayer()->getScale(), 0);
    EXPECT_TRUE(photo.getLayer()->isCoverClear());
}

TEST_F(DecorPhotoTest, SavingWritesTheFileAndThenAsksForTheGallery) {
    build(0.6f);
    photo.take(scene, {});
    harness.runFor(0.5f);
    const std::string file = scratch.path() + DecorPhoto::kPhotoFile;
    bool writtenAtRequest = false;
    // The file is looked for at the moment of the request, because a check made afterwards could
    // not prove the order. Each request overwrites the flag, so it ends true only if the gallery
    // request is the last one seen. The lambda refers to locals of this test and is valid only
    // while its body runs.
    host->setObserver([&](const engine::HostRequest& request) {
        writtenAtRequest =
            request.methodName == "SaveImageToAlbum" && std::filesystem::exists(file);
    });
    ASSERT_TRUE(photo.saveAt(photo.getSaveButton()->getPosition(), {button}));
    // The request is delayed: none may have gone out when saveAt returns, and one must follow
    // within 0.2 s. The buttons, in contrast, have to be visible again straight away.
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 0);
    EXPECT_TRUE(harness.logged("Path is => " + scratch.path()));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(photo.getSaveButton()->isVisible());
    EXPECT_TRUE(photo.getCloseButton()->isVisible());

    harness.runFor(0.2f);
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 1);
    EXPECT_TRUE(writtenAtRequest);
    // The frame stays open.
    EXPECT_TRUE(photo.getLayer()->isOpen());
}

}  // namespace
