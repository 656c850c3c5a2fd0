#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clinics/Color_View.h"
#include "core/GameApp.h"
#include "core/ObjectMask.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/GameFixture.h"
#include "menus/Setting_panel.h"

using engine::Color4B;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureCache;
using engine::Vec2;
using tendwell::testing::GameTest;

namespace {

const Vec2 kColourButton(100, 170);
const Vec2 kStickerButton(295, 170);
const Vec2 kEraserButton(490, 170);
const Vec2 kItemButton(670, 170);
const Vec2 kCameraButton(700, 960);
const Vec2 kModeButton(670, 430);

constexpr Color4B kRed{253, 0, 32, 255};
constexpr Color4B kClear{0, 0, 0, 0};

bool near(Color4B a, Color4B b, int tolerance = 2) {
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

std::string text(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

/// The colour inside a placeholder picture (its middle, clear of the border).
Color4B pictureColour(const std::string& name) {
    Texture2D* texture = TextureCache::instance().addImage(name);
    if (!texture)
        return kClear;
    return texture->pixelAt(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

/// A decoded PNG, first row at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    /// The pixel at design point (x, y), y up.
    Color4B at(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

bool decodeFile(const std::string& path, Picture& picture) {
    std::vector<uint8_t> bytes;
    std::string error;
    return engine::FileUtils::readFile(path, bytes) &&
           engine::decodePng(bytes.data(), bytes.size(), picture.width, picture.height,
                             picture.pixels, error);
}

/// Where a scene point lands in the saved photo: the shot is cut from
/// (60, 80) and shown at scale 0.8 about the centre.
Vec2 inPhoto(Vec2 scenePoint) {
    return Vec2(116 + 0.8f * (scenePoint.x - 60), 132 + 0.8f * (scenePoint.y - 80));
}

/// The decoration scene with a white brush and a photo frame with a window in
/// the scratch directory (the placeholders are coloured and solid), and an
/// application object for the gallery request.
class ColorViewTest : public GameTest {
protected:
    ColorViewTest() {
        writePicture("Brush_1.png", 40, 40, [](int, int) { return Color4B{255, 255, 255, 255}; });
        writePicture("Camara_Frame.png", 680, 880, [](int x, int row) {
            const bool border = x < 40 || x >= 640 || row < 40 || row >= 840;
            return border ? Color4B{90, 60, 30, 255} : kClear;
        });
        engine::FileUtils::instance().addSearchPath(scratch.path(), true);
        TextureCache::instance().removeAllTextures();
    }
    ~ColorViewTest() override { TextureCache::instance().removeAllTextures(); }

    void writePicture(const std::string& name, int width, int height,
                      const std::function<Color4B(int x, int row)>& colour) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const Color4B c = colour(x, row);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        engine::RefPtr<Texture2D> texture =
            Texture2D::createWithPixels(width, height, std::move(pixels));
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(engine::encodePng(*texture, false, png, error)) << error;
        const std::string path = scratch.path() + name;
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, png.data(), png.size()));
    }

    Color_View* start(int level, int patient = 1) {
        Current_Lavel = level;
        Selected_Charater = patient;
        harness.runScene(Color_View::createScene());
        view = harness.layer<Color_View>();
        return view;
    }

    void tapAndWait(Vec2 point, float seconds) {
        harness.tap(point);
        harness.runFor(seconds);
    }

    /// Opens the chooser with its button and picks entry 1 to 9; waits until
    /// the chooser has closed.
    void pick(Vec2 button, const Color_View::Chooser_Parts& parts, int entry) {
        // Opening takes 0.35 s, closing after a choice 0.75 s.
        tapAndWait(button, 0.4f);
        ASSERT_EQ(view->getDarkCover()->getOpacity(), 255);
        tapAndWait(parts.Touch_Areas[entry - 1]->getPosition(), 0.8f);
    }
    void pickColour(int entry) { pick(kColourButton, view->getColorParts(), entry); }
    void pickSticker(int entry) { pick(kStickerButton, view->getStickerParts(), entry); }
    void pickItem(int entry) { pick(kItemButton, view->getItemParts(), entry); }

    /// Down, one move all the way, up.
    void stroke(Vec2 from, Vec2 to) {
        harness.touchDown(from);
        harness.step();
        harness.touchMove(to);
        harness.step();
        harness.touchUp(to);
        harness.step();
    }

    Color4B canvasAt(int x, int y) const {
        // The canvas keeps its first row at the bottom: row = y.
        return view->getCanvas()->getTexture()->pixelAt(x, y);
    }
    int paintedPixels() const {
        const Texture2D* canvas = view->getCanvas()->getTexture();
        int painted = 0;
        for (int row = 0; row < canvas->getPixelsHigh(); ++row) {
            for (int x = 0; x < canvas->getPixelsWide(); ++x) {
                if (canvas->pixelAt(x, row).a != 0)
                    ++painted;
            }
        }
        return painted;
    }

    Sprite* photo() const {
        return dynamic_cast<Sprite*>(view->getPhotoLayer()->getChildByTag(Color_View::kPhotoTag));
    }
    int photosInFrame() const {
        int photos = 0;
        for (engine::Node* child : view->getPhotoLayer()->getChildren()) {
            if (child->getTag() == Color_View::kPhotoTag)
                ++photos;
        }
        return photos;
    }
    std::string savedPath() const { return scratch.path() + Color_View::kPhotoFile; }

    GameApp app;
    Color_View* view = nullptr;
};

// --- the variants ---------------------------------------------------------------

struct VariantCase {
    const char* label;
    int level;
    int patient;
    Color_View::Variant variant;
    const char* skeleton;
    const char* itemButton;
    const char* itemPicture;
    Vec2 itemPlace;
    bool hasModeButton;
};

class ColorViewVariant : public ColorViewTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(ColorViewVariant, BuildsItsPatientAccessoryAndButtonsFromKnownAssets) {
    const VariantCase& c = GetParam();
    ASSERT_NE(start(c.level, c.patient), nullptr);

    EXPECT_EQ(view->getVariant(), c.variant);
    EXPECT_TRUE(harness.logged("current " + std::to_string(c.level)));
    ASSERT_NE(view->getCharSkeleton(), nullptr);
    EXPECT_EQ(view->getCharSkeleton()->getSkeletonData()->getName(), c.skeleton);
    EXPECT_EQ(view->getItemButton()->getTextureName(), c.itemButton);
    EXPECT_EQ(view->getItemSprite()->getTextureName(), c.itemPicture);
    EXPECT_EQ(view->getItemSprite()->getPosition(), c.itemPlace);
    EXPECT_FALSE(view->getItemSprite()->isVisible());
    EXPECT_EQ(view->getModeButton() != nullptr, c.hasModeButton);
    ASSERT_NE(view->getSettingPanel(), nullptr);
    EXPECT_EQ(view->getSettingPanel()->getLocalZOrder(), 20);
    EXPECT_FALSE(view->isPaintOn());
    EXPECT_EQ(view->getColorNo(), 1);

    // Every button and chooser entry has its picture (names with blanks too).
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(view->getDrawingButton(i)->getContentSize().width, 0) << i;
    }
    pickItem(2);
    tapAndWait(kCameraButton, 0.4f);
    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 1u);
    EXPECT_TRUE(harness.unknownAssets().empty())
        << harness.unknownAssets().size() << " unknown, first " << harness.unknownAssets()[0];
}

INSTANTIATE_TEST_SUITE_P(Levels, ColorViewVariant,
                         ::testing::Values(VariantCase{"foot",
                                                       1,
                                                       1,
                                                       Color_View::Variant::Foot,
                                                       "Girl_1.json",
                                                       "tattoo.png",
                                                       "tattoo1.png",
                                                       {400, 500},
                                                       true},
                                           VariantCase{"hand",
                                                       2,
                                                       2,
                                                       Color_View::Variant::Hand,
                                                       "Girl_2_f.json",
                                                       "tattoo.png",
                                                       "tattoo1.png",
                                                       {270, 500},
                                                       true},
                                           VariantCase{"ear",
                                                       3,
                                                       3,
                                                       Color_View::Variant::Ear,
                                                       "2.json",
                                                       "Color_earring.png",
                                                       "earring4.png",
                                                       {406, 479.5f},
                                                       false},
                                           VariantCase{"ear_patient_4",
                                                       3,
                                                       4,
                                                       Color_View::Variant::Ear,
                                                       "S_b_1.json",
                                                       "Color_earring.png",
                                                       "earring4.png",
                                                       {427, 537.5f},
                                                       false},
                                           VariantCase{"face",
                                                       5,
                                                       4,
                                                       Color_View::Variant::Face,
                                                       "Front.json",
                                                       "magiccamerabutton.png",
                                                       "Teeth_clipart_1.png",
                                                       {537.75f, 894.87f},
                                                       false}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ColorViewTest, AnUnknownLevelBuildsNoBodyPartAndSurvivesTheButtons) {
    ASSERT_NE(start(4), nullptr);
    EXPECT_EQ(view->getVariant(), Color_View::Variant::None);
    EXPECT_EQ(view->getCharSkeleton(), nullptr);

    tapAndWait(kItemButton, 0.4f);
    tapAndWait(view->getItemParts().Touch_Areas[0]->getPosition(), 1.0f);
    EXPECT_FALSE(view->getItemSprite()->isVisible());
    tapAndWait(kModeButton, 0.1f);
    EXPECT_EQ(view->getSideMode(), 1);
}

TEST_F(ColorViewTest, MirrorHoleCutsTheMirrorShapeOutOfTheBackgroundCopy) {
    start(2);
    const Texture2D* hole = view->getMirrorHole()->getMasked()->getTexture();
    EXPECT_EQ(hole->pixelAt(708, 841).a, 0);
    EXPECT_EQ(hole->pixelAt(100, 900).a, 255);
    EXPECT_EQ(hole->pixelAt(708, 600).a, 255);
}

// --- painting ---------------------------------------------------------------------

TEST_F(ColorViewTest, NothingIsPaintedBeforeAColourIsChosen) {
    start(2);
    harness.drag(Vec2(100, 600), Vec2(600, 650), 8);
    harness.step();
    EXPECT_EQ(paintedPixels(), 0);
}

TEST_F(ColorViewTest, AFastRedStrokeIsContinuousWithTheLargerBrush) {
    start(2);
    pickColour(1);
    ASSERT_TRUE(view->isPaintOn());
    ASSERT_EQ(view->getColorNo(), 1);

    // One move event of 500 units.
    stroke(Vec2(100, 600), Vec2(600, 600));

    std::vector<int> gaps;
    for (int x = 100; x <= 600; ++x) {
        if (!near(canvasAt(x, 600), kRed))
            gaps.push_back(x);
    }
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " pixels off, first at x " << gaps[0] << ": "
                              << text(canvasAt(gaps[0], 600));
    // The 40-unit brush at scale 1.12 reaches 22.4 units from the stroke.
    EXPECT_TRUE(near(canvasAt(350, 621), kRed)) << text(canvasAt(350, 621));
    EXPECT_EQ(canvasAt(350, 623).a, 0);
    EXPECT_EQ(canvasAt(350, 660).a, 0);
}

TEST_F(ColorViewTest, EachColourPaintsItsOwnTint) {
    struct Case {
        int entry;
        Color4B colour;
    };
    const Case cases[] = {{4, {0, 43, 218, 255}}, {9, {185, 185, 185, 255}}};
    start(2);
    float y = 600;
    for (const Case& c : cases) {
        pickColour(c.entry);
        EXPECT_EQ(view->getColorNo(), c.entry);
        EXPECT_EQ(view->getColorParts().Selection_Frame->getPosition(),
                  view->getColorParts().Pictures[c.entry - 1]->getPosition());
        stroke(Vec2(150, y), Vec2(400, y));
        EXPECT_TRUE(near(canvasAt(300, static_cast<int>(y)), c.colour))
            << c.entry << ": " << text(canvasAt(300, static_cast<int>(y)));
        y += 100;
    }
}

TEST_F(ColorViewTest, TheEraserRemovesPaintAndStickersAndAColourPaintsAgain) {
    start(2);
    pickColour(1);
    stroke(Vec2(100, 600), Vec2(400, 600));
    pickSticker(2);
    tapAndWait(Vec2(550, 600), 0.1f);
    ASSERT_TRUE(near(canvasAt(250, 600), kRed));
    ASSERT_GT(canvasAt(550, 600).a, 0);
    ASSERT_GT(canvasAt(550, 635).a, 0);

    tapAndWait(kEraserButton, 0.4f);
    EXPECT_TRUE(view->isEraserOn());
    EXPECT_EQ(view->getStickerNo(), 0);
    stroke(Vec2(80, 600), Vec2(600, 600));

    EXPECT_EQ(canvasAt(250, 600), kClear);
    EXPECT_EQ(canvasAt(550, 600), kClear);
    // The eraser works where it passed, not over the whole canvas.
    EXPECT_GT(canvasAt(550, 635).a, 0);

    pickColour(1);
    EXPECT_FALSE(view->isEraserOn());
    stroke(Vec2(100, 600), Vec2(400, 600));
    EXPECT_TRUE(near(canvasAt(250, 600), kRed));
}

// --- stickers ---------------------------------------------------------------------

TEST_F(ColorViewTest, AStickerIsStampedWhereATouchBeginsAndADragPaintsNothing) {
    start(2);
    pickSticker(3);
    ASSERT_EQ(view->getStickerNo(), 3);
    EXPECT_FALSE(view->getColorParts().Selection_Frame->isVisible());
    EXPECT_EQ(view->getStickerParts().Selection_Frame->getPosition(),
              view->getStickerParts().Pictures[2]->getPosition() + Vec2(2, 0));

    tapAndWait(Vec2(300, 700), 0.1f);
    EXPECT_GT(canvasAt(300, 700).a, 0);
    const int oneSticker = paintedPixels();
    EXPECT_GT(oneSticker, 0);

    harness.drag(Vec2(150, 850), Vec2(600, 850), 6);
    harness.step();
    EXPECT_GT(canvasAt(150, 850).a, 0);
    EXPECT_EQ(canvasAt(400, 850).a, 0);
    EXPECT_EQ(canvasAt(600, 850).a, 0);
    EXPECT_EQ(paintedPixels(), 2 * oneSticker);
}

TEST_F(ColorViewTest, ATapOnTheModeButtonStampsNothing) {
    start(2);
    pickSticker(1);
    tapAndWait(kModeButton, 0.1f);
    EXPECT_EQ(view->getSideMode(), 2);
    // The flip cleared the canvas before the stamp would have landed.
    EXPECT_EQ(paintedPixels(), 0);
}

// --- the choosers -----------------------------------------------------------------

TEST_F(ColorViewTest, AChooserOpensFromItsButtonAndClosesWithItsCloseButton) {
    start(2);
    engine::Layer* chooser = view->getColorPopup();
    harness.tap(kColourButton);
    harness.runFor(0.1f);
    EXPECT_EQ(chooser->getScale(), 0);
    harness.runFor(0.4f);
    EXPECT_EQ(chooser->getScale(), 1);
    EXPECT_EQ(chooser->getPosition(), Vec2(0, 0));
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
    EXPECT_EQ(view->getOpenPopup(), Color_View::kColorPopup);

    const size_t taps = effectsPlayed("tap.mp3").size();
    tapAndWait(view->getColorParts().Close_Button->getPosition(), 0.4f);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), taps + 1);
    EXPECT_EQ(chooser->getScale(), 0);
    EXPECT_EQ(chooser->getPosition(), Vec2(0, 1024));
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(view->getOpenPopup(), 0);
    EXPECT_FALSE(view->isPaintOn());
}

TEST_F(ColorViewTest, AChoiceCountsOnlyOnceTheChooserHasOpened) {
    start(2);
    harness.tap(kColourButton);
    harness.runFor(0.1f);
    tapAndWait(view->getColorParts().Touch_Areas[4]->getPosition(), 0.4f);
    EXPECT_EQ(view->getColorNo(), 1);
    EXPECT_FALSE(view->isPaintOn());
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
}

TEST_F(ColorViewTest, TheStickerButtonRefusesTheRestOfItsTouch) {
    start(2);
    harness.tap(kColourButton);
    EXPECT_TRUE(harness.logged("Vec2(100.00,170.00)"));
    harness.runFor(0.4f);
    tapAndWait(view->getColorParts().Close_Button->getPosition(), 0.4f);

    harness.tap(kStickerButton);
    EXPECT_FALSE(harness.logged("Vec2(295.00,170.00)"));
    harness.runFor(0.4f);
    EXPECT_EQ(view->getStickerPopup()->getScale(), 1);
}

TEST_F(ColorViewTest, AnOpenChooserPausesPainting) {
    start(2);
    pickColour(1);
    tapAndWait(kStickerButton, 0.4f);
    // Clear of the chooser's entries, over the board.
    harness.drag(Vec2(100, 800), Vec2(600, 800), 4);
    harness.step();
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(view->getStickerNo(), 0);
}

// --- accessories ------------------------------------------------------------------

struct OrnamentCase {
    int entry;
    Vec2 place;
};

class FaceOrnament : public ColorViewTest, public ::testing::WithParamInterface<OrnamentCase> {};

TEST_P(FaceOrnament, ShowsAtOnceWhereItsKindBelongs) {
    start(5, 1);
    const int entry = GetParam().entry;
    pickItem(entry);
    Sprite* item = view->getItemSprite();
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getTextureName(), "Teeth_clipart_" + std::to_string(entry) + ".png");
    EXPECT_EQ(item->getPosition(), GetParam().place);
    EXPECT_EQ(view->getItemNo(), entry);
    EXPECT_TRUE(view->getItemParts().Selection_Frame->isVisible());
    EXPECT_EQ(view->getItemParts().Selection_Frame->getPosition(),
              view->getItemParts().Pictures[entry - 1]->getPosition());
}

// Both sides of each boundary between the two kinds.
INSTANTIATE_TEST_SUITE_P(Entries, FaceOrnament,
                         ::testing::Values(OrnamentCase{3, {363.5f, 918.5f}},
                                           OrnamentCase{4, {390.5f, 928.5f}},
                                           OrnamentCase{6, {390.5f, 928.5f}},
                                           OrnamentCase{7, {363.5f, 918.5f}}),
                         [](const auto& p) { return "entry_" + std::to_string(p.param.entry); });

TEST_F(ColorViewTest, ATattooReplacesThePictureAndEndsPainting) {
    start(2);
    pickColour(1);
    pickItem(3);
    Sprite* item = view->getItemSprite();
    EXPECT_EQ(item->getTextureName(), "tattoo3.png");
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(view->isPaintOn());

    pickItem(8);
    EXPECT_EQ(item->getTextureName(), "tattoo8.png");
    EXPECT_EQ(item->getPosition(), Vec2(270, 500));
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);

    harness.drag(Vec2(100, 800), Vec2(600, 800), 4);
    harness.step();
    EXPECT_EQ(paintedPixels(), 0);
}

TEST_F(ColorViewTest, TheFaceOrnamentIsDraggedAndSettlesWithASquash) {
    start(5, 1);
    pickItem(2);
    Sprite* item = view->getItemSprite();
    const Vec2 target(300, 700);
    harness.drag(item->getPosition(), target, 5);
    EXPECT_EQ(item->getPosition(), target);

    harness.runFor(0.2f);
    EXPECT_NEAR(item->getScaleX(), 0.9f, 0.03f);
    EXPECT_NEAR(item->getScaleY(), 1.1f, 0.03f);
    harness.runFor(0.2f);
    EXPECT_NEAR(item->getScaleX(), 1.1f, 0.03f);
    EXPECT_NEAR(item->getScaleY(), 0.85f, 0.03f);
    harness.runFor(0.3f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.0f);
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
}

TEST_F(ColorViewTest, WhilePaintingAStrokeOverTheOrnamentDoesNotMoveIt) {
    start(5, 1);
    pickItem(2);
    pickColour(1);
    Sprite* item = view->getItemSprite();
    const Vec2 place = item->getPosition();
    stroke(place, Vec2(300, 700));
    EXPECT_EQ(item->getPosition(), place);
    EXPECT_TRUE(near(canvasAt(320, 730), kRed)) << text(canvasAt(320, 730));
}

// --- the two sides ----------------------------------------------------------------

struct FlipCase {
    const char* label;
    int level;
    const char* sideTwoButton;
    Vec2 sideTwoItem;
    const char* sideOneButton;
    Vec2 sideOneItem;
};

class SideFlip : public ColorViewTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SideFlip, ClearsThePaintingAndHidesTheTattooForGood) {
    const FlipCase& c = GetParam();
    start(c.level, 2);
    pickItem(5);
    pickColour(4);
    stroke(Vec2(150, 800), Vec2(550, 800));
    ASSERT_GT(paintedPixels(), 0);

    tapAndWait(kModeButton, 0.1f);
    EXPECT_TRUE(harness.logged("mode no11 1"));
    EXPECT_TRUE(harness.logged("mode no 1"));
    EXPECT_EQ(view->getSideMode(), 2);
    EXPECT_EQ(paintedPixels(), 0);
    Sprite* item = view->getItemSprite();
    EXPECT_FALSE(item->isVisible());
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    EXPECT_EQ(item->getPosition(), c.sideTwoItem);
    EXPECT_EQ(view->getModeButton()->getTextureName(), c.sideTwoButton);
    EXPECT_FALSE(view->getSideOne()->isVisible());
    EXPECT_TRUE(view->getSideTwo()->isVisible());
    EXPECT_FALSE(view->getMirrorHole()->isVisible());
    // The colour goes back to 1; the chooser's frame stays where it was.
    EXPECT_EQ(view->getColorNo(), 1);
    EXPECT_EQ(view->getColorParts().Selection_Frame->getPosition(),
              view->getColorParts().Pictures[3]->getPosition());
    stroke(Vec2(150, 800), Vec2(550, 800));
    EXPECT_TRUE(near(canvasAt(300, 800), kRed)) << text(canvasAt(300, 800));

    tapAndWait(kModeButton, 0.1f);
    EXPECT_TRUE(harness.logged("mode no 2"));
    EXPECT_EQ(view->getSideMode(), 1);
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->getPosition(), c.sideOneItem);
    EXPECT_EQ(view->getModeButton()->getTextureName(), c.sideOneButton);
    EXPECT_TRUE(view->getSideOne()->isVisible());
    EXPECT_FALSE(view->getSideTwo()->isVisible());
    EXPECT_TRUE(view->getMirrorHole()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SideFlip,
    ::testing::Values(
        FlipCase{"hand", 2, "handfront.png", {400, 500}, "handback.png", {270, 500}},
        FlipCase{"foot", 1, "Draw_footfront.png", {320, 555}, "Draw_footback.png", {400, 500}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ColorViewTest, TheModeButtonWorksWhileAChooserIsOpen) {
    start(2);
    tapAndWait(kColourButton, 0.4f);
    ASSERT_EQ(view->getDarkCover()->getOpacity(), 255);
    tapAndWait(kModeButton, 0.1f);
    EXPECT_EQ(view->getSideMode(), 2);
}

// --- the photo --------------------------------------------------------------------

TEST_F(ColorViewTest, ThePhotoLeavesOutTheButtonsAndTheSettingsPanel) {
    start(2);
    tapAndWait(kCameraButton, 0.4f);
    ASSERT_NE(photo(), nullptr);
    EXPECT_EQ(view->getPhotoLayer()->getScale(), 1);
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
    EXPECT_TRUE(photo()->isFlippedY());
    EXPECT_FLOAT_EQ(photo()->getScale(), 0.8f);
    // The buttons were only hidden for the shot.
    EXPECT_TRUE(view->getCameraButton()->isVisible());
    EXPECT_TRUE(view->getSettingPanel()->isVisible());

    // The shot itself, first row at the bottom.
    const Texture2D* shot = photo()->getTexture();
    const Color4B background = pictureColour("footbg.png");
    const Color4B panel = pictureColour("Com_Panel.png");
    ASSERT_FALSE(near(background, pictureColour("setting.png")));
    ASSERT_FALSE(near(background, pictureColour("Btn_Camara.png")));
    ASSERT_FALSE(near(panel, pictureColour("Drawing_Pencilcolorbutton.png")));
    ASSERT_FALSE(near(panel, pictureColour("tattoo.png")));
    EXPECT_TRUE(near(shot->pixelAt(44, 979), background)) << text(shot->pixelAt(44, 979));
    EXPECT_TRUE(near(shot->pixelAt(700, 990), background));
    EXPECT_TRUE(near(shot->pixelAt(100, 170), panel));
    EXPECT_TRUE(near(shot->pixelAt(670, 170), panel));
    // What is not a panel button stays in the picture.
    EXPECT_TRUE(near(shot->pixelAt(670, 430), pictureColour("handback.png")));
}

TEST_F(ColorViewTest, SavingWritesThePhotoAndThenAsksForTheGallery) {
    start(2);
    pickColour(1);
    stroke(Vec2(150, 600), Vec2(450, 600));
    tapAndWait(kCameraButton, 0.4f);

    bool completeAtRequest = false;
    host->setObserver([&](const engine::HostRequest& request) {
        Picture file;
        completeAtRequest = request.methodName == "SaveImageToAlbum" &&
                            decodeFile(savedPath(), file) && file.width == 768 &&
                            file.height == 1024;
    });
    harness.tap(view->getSaveButton()->getPosition());
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 0);
    harness.steps(2);
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 1);
    EXPECT_TRUE(completeAtRequest);
    EXPECT_TRUE(harness.logged("Path is => " + scratch.path()));
    // The frame stays open.
    EXPECT_EQ(view->getPhotoLayer()->getScale(), 1);
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);

    Picture saved;
    ASSERT_TRUE(decodeFile(savedPath(), saved));
    const Color4B background = pictureColour("footbg.png");
    const Color4B panel = pictureColour("Com_Panel.png");
    auto at = [&](Vec2 scenePoint) {
        const Vec2 p = inPhoto(scenePoint);
        return saved.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Where the camera, the colour and the accessory buttons stand.
    EXPECT_TRUE(near(at(Vec2(700, 990)), background)) << text(at(Vec2(700, 990)));
    EXPECT_TRUE(near(at(Vec2(100, 170)), panel)) << text(at(Vec2(100, 170)));
    EXPECT_TRUE(near(at(Vec2(670, 170)), panel)) << text(at(Vec2(670, 170)));
    // The painting and the mode button are in it.
    EXPECT_TRUE(near(at(Vec2(300, 600)), kRed)) << text(at(Vec2(300, 600)));
    EXPECT_TRUE(near(at(Vec2(670, 430)), pictureColour("handback.png")));
    // The frame's own buttons are left out: the save button over the photo,
    // the close button outside the frame.
    ASSERT_FALSE(near(panel, pictureColour("Save_Photos.png")));
    EXPECT_TRUE(near(saved.at(440, 160), panel)) << text(saved.at(440, 160));
    EXPECT_EQ(saved.at(750, 990), kClear);
    EXPECT_EQ(saved.at(30, 500), kClear);
    EXPECT_TRUE(near(saved.at(60, 500), Color4B{90, 60, 30, 255}));
}

TEST_F(ColorViewTest, ASecondPhotoReplacesTheFirstAndIsSavedAgain) {
    start(2);
    tapAndWait(kCameraButton, 0.4f);
    // Held, so that the new photo cannot take the old one's address.
    const engine::RefPtr<Sprite> first(photo());
    ASSERT_NE(first.get(), nullptr);
    tapAndWait(view->getSaveButton()->getPosition(), 0.2f);
    ASSERT_EQ(hostRequests("SaveImageToAlbum"), 1);

    tapAndWait(view->getPhotoCloseButton()->getPosition(), 0.4f);
    EXPECT_EQ(view->getPhotoLayer()->getScale(), 0);
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 0);

    pickColour(1);
    stroke(Vec2(150, 600), Vec2(450, 600));
    tapAndWait(kCameraButton, 0.4f);
    EXPECT_EQ(photosInFrame(), 1);
    ASSERT_NE(photo(), nullptr);
    EXPECT_NE(photo(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 2u);

    tapAndWait(view->getSaveButton()->getPosition(), 0.2f);
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 2);
    Picture saved;
    ASSERT_TRUE(decodeFile(savedPath(), saved));
    const Vec2 p = inPhoto(Vec2(300, 600));
    EXPECT_TRUE(near(saved.at(static_cast<int>(p.x), static_cast<int>(p.y)), kRed));
}

TEST_F(ColorViewTest, WhileThePhotoIsOpenOnlyItsButtonsAnswer) {
    start(2);
    pickSticker(1);
    tapAndWait(kCameraButton, 0.4f);
    tapAndWait(Vec2(300, 700), 0.1f);
    tapAndWait(kColourButton, 0.4f);
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(view->getColorPopup()->getScale(), 0);
    EXPECT_EQ(view->getPhotoLayer()->getScale(), 1);
}

// --- leaving ----------------------------------------------------------------------

TEST_F(ColorViewTest, TheBackKeyLeavesForClinicSelection) {
    start(3, 2);
    harness.keyBack();
    harness.runFor(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_GE(effectsPlayed("tap.mp3").size(), 1u);
}

}  // namespace
