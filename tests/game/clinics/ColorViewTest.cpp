/*
 * Drives the decoration scene through simulated touches and checks what the player would see: node
 * layout, canvas pixels, pop-up timing, sound effects and the saved photo. The fixture swaps in a
 * plain white brush and a frame with a window, so painted colours and photo pixels can be
 * predicted exactly. Tests start a level, pick from a chooser, draw, and then read back the canvas
 * or the PNG. A chooser entry counts only once the dark cover is fully opaque, so the helpers wait
 * out the opening and closing animations between touches.
 */
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clinics/Color_View.h"
#include "core/GameApp.h"
#include "core/ObjectMask.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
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

// Touch points in design units, y up, on the 768 x 1024 scene. They repeat the button positions
// that the layout tests expect, so moving a button in the scene means changing both.
const Vec2 kColourButton(100, 170);
const Vec2 kStickerButton(295, 170);
const Vec2 kEraserButton(490, 170);
const Vec2 kItemButton(670, 170);
const Vec2 kCameraButton(700, 960);
const Vec2 kModeButton(670, 430);

// The tint of colour entry 1, which is also the colour number the scene starts with and returns to
// after a flip.
constexpr Color4B kRed{253, 0, 32, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Compares each channel on its own, alpha included. With the default tolerance 253 matches 251 but
// not 250, which leaves room for rounding when colours are blended or scaled.
bool near(Color4B a, Color4B b, int tolerance = 2) {
    auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// Channels are printed as numbers, since to_string promotes the bytes to int; streaming them
// directly would print characters.
std::string text(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

/// The colour inside a placeholder picture (its middle, clear of the border).
Color4B pictureColour(const std::string& name) {
    Texture2D* texture = TextureCache::instance().addImage(name);
    // A picture that fails to load reads as kClear, so a comparison with an opaque pixel then
    // fails instead of crashing.
    if (!texture)
        return kClear;
    return texture->pixelAt(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

/// A decoded PNG, first row at the top.
struct Picture {
    int width = 0;
    int height = 0;
    // Four bytes per pixel in the order red, green, blue, alpha, without padding between rows.
    std::vector<uint8_t> pixels;

    /// The pixel at design point (x, y), y up.
    Color4B at(int x, int y) const {
        // Flips y, because the first row is the top one. In a 768 x 1024 picture, point (0, 0) is
        // row 1023 and starts at byte 1023 * 768 * 4. There is no bounds check, so callers must
        // stay inside the picture.
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Returns false if the file is absent or is not a valid PNG. The decoder's message is dropped, as
// callers only need to know whether the file was complete.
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
    // The 670 x 950 cut at scale 0.8 is 536 x 760. Centred on (384, 512), its lower left corner is
    // (384 - 268, 512 - 380) = (116, 132). Scene point (300, 600) therefore lands at (308, 548).
    return Vec2(116 + 0.8f * (scenePoint.x - 60), 132 + 0.8f * (scenePoint.y - 80));
}

/// A node as the layout tables write it: what it shows, where, z order,
/// scale, opacity and, when hidden, "hidden".
std::string placed(engine::Node* node) {
    std::string what = "node";
    // The first matching type wins, so the special node types are asked before the general Sprite
    // and Layer. Moving the Layer test up could turn a more special node into a plain "layer".
    if (dynamic_cast<Setting_panel*>(node))
        what = "settings";
    else if (dynamic_cast<engine::SkeletonAnimation*>(node))
        what = "patient";
    else if (dynamic_cast<ObjectMask*>(node))
        what = "mirror hole";
    else if (dynamic_cast<engine::RenderTexture*>(node))
        what = "canvas";
    else if (auto* sprite = dynamic_cast<Sprite*>(node))
        what = sprite->getTextureName();
    else if (dynamic_cast<engine::Layer*>(node))
        what = "layer";
    char line[160];
    // %g drops trailing zeros, so 841.5 and 384 appear just as the tables write them. Only the
    // horizontal scale is printed; a node stretched vertically would look unchanged here.
    std::snprintf(line, sizeof line, "%s (%g, %g) z %d scale %g opacity %d%s", what.c_str(),
                  node->getPositionX(), node->getPositionY(), node->getLocalZOrder(),
                  node->getScaleX(), node->getOpacity(), node->isVisible() ? "" : " hidden");
    return line;
}

/// The children of `parent` in drawing order.
std::vector<std::string> layout(engine::Node* parent) {
    // Children may still be in insertion order until a frame is drawn. Sorting first makes the
    // list follow z order, whether or not a frame has passed.
    parent->sortAllChildren();
    std::vector<std::string> lines;
    for (engine::Node* child : parent->getChildren())
        lines.push_back(placed(child));
    return lines;
}

/// The decoration scene with a white brush and a photo frame with a window in
/// the scratch directory (the placeholders are coloured and solid), and an
/// application object for the gallery request.
class ColorViewTest : public GameTest {
protected:
    // Both pictures are written before the search path is added and the cache emptied. The scene
    // is built later, in start(), and so loads these files instead of textures left from an
    // earlier test.
    ColorViewTest() {
        writePicture("Brush_1.png", 40, 40, [](int, int) { return Color4B{255, 255, 255, 255}; });
        // The border is 40 pixels on each side, which leaves a clear window of 600 x 800. Placed
        // at (384, 512), the window spans 84 to 684 across and 112 to 912 up, wide enough for the
        // whole scaled photo.
        writePicture("Camara_Frame.png", 680, 880, [](int x, int row) {
            const bool border = x < 40 || x >= 640 || row < 40 || row >= 840;
            return border ? Color4B{90, 60, 30, 255} : kClear;
        });
        engine::FileUtils::instance().addSearchPath(scratch.path(), true);
        TextureCache::instance().removeAllTextures();
    }
    // The cache is shared by the whole process, so the white brush and test frame must not stay in
    // it for the next test.
    ~ColorViewTest() override { TextureCache::instance().removeAllTextures(); }

    // Asks `colour` for each pixel, with row 0 first, encodes the result as a PNG and stores it in
    // the scratch directory. An ASSERT in here ends only this function; the constructor goes on
    // and the failure is reported with the test.
    void writePicture(const std::string& name, int width, int height,
                      const std::function<Color4B(int x, int row)>& colour) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const Color4B c = colour(x, row);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        // The pixel vector is moved into the texture and must not be used after this line.
        engine::RefPtr<Texture2D> texture =
            Texture2D::createWithPixels(width, height, std::move(pixels));
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(engine::encodePng(*texture, false, png, error)) << error;
        const std::string path = scratch.path() + name;
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, png.data(), png.size()));
    }

    // Builds the scene and keeps its layer in `view`. It can be called again within a test, which
    // replaces the scene, so pointers to nodes of the earlier one must not be reused. Returns null
    // if the running scene holds no such layer.
    Color_View* start(int level, int patient = 1) {
        // The scene chooses its variant from these two globals while it is created, so they have
        // to be set first.
        Current_Lavel = level;
        Selected_Charater = patient;
        harness.runScene(Color_View::createScene());
        view = harness.layer<Color_View>();
        return view;
    }

    // Lets the animations a tap starts run on; a test that needs a state halfway through passes a
    // shorter time.
    void tapAndWait(Vec2 point, float seconds) {
        harness.tap(point);
        harness.runFor(seconds);
    }

    /// Opens the chooser with its button and picks entry 1 to 9; waits until
    /// the chooser has closed.
    void pick(Vec2 button, const Color_View::Chooser_Parts& parts, int entry) {
        // Opening takes 0.35 s, closing after a choice 0.75 s.
        tapAndWait(button, 0.4f);
        // A touch on an entry is ignored until the cover is fully dark, so an early tap would fail
        // silently later on. This ASSERT leaves pick() but not the calling test.
        ASSERT_EQ(view->getDarkCover()->getOpacity(), 255);
        tapAndWait(parts.Touch_Areas[entry - 1]->getPosition(), 0.8f);
    }
    void pickColour(int entry) { pick(kColourButton, view->getColorParts(), entry); }
    void pickSticker(int entry) { pick(kStickerButton, view->getStickerParts(), entry); }
    void pickItem(int entry) { pick(kItemButton, view->getItemParts(), entry); }

    /// Down, one move all the way, up.
    void stroke(Vec2 from, Vec2 to) {
        // A frame passes after each event, as with a real finger. The single long move is
        // deliberate: the gap between the two points has to be filled by the scene and not by many
        // small events.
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
    // Counts pixels with any alpha at all, so faint edges are included. It reads the full 768 x
    // 1024 canvas, about 786,000 pixels, on each call.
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

    // Null until a photo has been taken, which tests also use as proof that the camera did not
    // react.
    Sprite* photo() const {
        return dynamic_cast<Sprite*>(view->getPhotoLayer()->getChildByTag(Color_View::kPhotoTag));
    }
    // Looking up a tag yields a single child, so a leftover photo would go unnoticed by photo().
    // Counting the tagged children reveals it.
    int photosInFrame() const {
        int photos = 0;
        for (engine::Node* child : view->getPhotoLayer()->getChildren()) {
            if (child->getTag() == Color_View::kPhotoTag)
                ++photos;
        }
        return photos;
    }
    // Depends on the scene writing into the scratch directory, which the save test confirms
    // through the logged path.
    std::string savedPath() const { return scratch.path() + Color_View::kPhotoFile; }

    GameApp app;
    // Not owned: the running scene owns the layer, and the pointer goes stale once that scene is
    // left.
    Color_View* view = nullptr;
};

// --- the variants ---------------------------------------------------------------

struct VariantCase {
    const char* label;
    int level;
    int patient;
    // What the level must select; the names below depend on the patient as well, as the two ear
    // cases show.
    Color_View::Variant variant;
    const char* skeleton;
    const char* itemButton;
    const char* itemPicture;
    Vec2 itemPlace;
    // False for the ear and the face, which have no second side to flip to.
    bool hasModeButton;
};

class ColorViewVariant : public ColorViewTest, public ::testing::WithParamInterface<VariantCase> {};

// Checks that a level and patient pair selects the right skeleton, accessory and buttons, then
// opens the accessory chooser and takes a photo so that pictures loaded later are requested too.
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
    // Compares two booleans, so a mode button that should not exist fails the test just as a
    // missing one does.
    EXPECT_EQ(view->getModeButton() != nullptr, c.hasModeButton);
    ASSERT_NE(view->getSettingPanel(), nullptr);
    EXPECT_EQ(view->getSettingPanel()->getLocalZOrder(), 20);
    // Painting starts switched off although colour number 1 is already set. The number alone does
    // not show that a stroke would draw.
    EXPECT_FALSE(view->isPaintOn());
    EXPECT_EQ(view->getColorNo(), 1);

    // Every button and chooser entry has its picture (names with blanks too).
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(view->getDrawingButton(i)->getContentSize().width, 0) << i;
    }
    // Picking an entry loads its full-size picture, which the chooser itself may not have needed.
    // This has to come before the check for unknown assets.
    pickItem(2);
    tapAndWait(kCameraButton, 0.4f);
    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 1u);
    // The message reads element 0 only when the check has failed, and then the list is not empty.
    EXPECT_TRUE(harness.unknownAssets().empty())
        << harness.unknownAssets().size() << " unknown, first " << harness.unknownAssets()[0];
}

// Levels 1, 2, 3 and 5 select foot, hand, ear and face. Level 4 has no body part and is tested on
// its own. The ear appears twice because both skeleton and earring position change with the
// patient.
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

// --- the layout -------------------------------------------------------------------

struct LayoutCase {
    const char* label;
    int level;
    int patient;
    /// The variant's nodes below the accessory, in drawing order.
    std::vector<std::string> variant;
    // Kept apart from the list above, as it has z 1 and is drawn after the canvas, the tool panel
    // and the camera button.
    std::string item;
    std::string itemButton;
};

// Found by GoogleTest through the argument's namespace. Without it a failing case would be printed
// as raw bytes instead of its label.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.label;
}

class ColorViewLayout : public ColorViewTest, public ::testing::WithParamInterface<LayoutCase> {};

// Compares the whole child list as text, so an extra, missing or reordered node fails along with a
// misplaced one.
TEST_P(ColorViewLayout, StacksTheVariantUnderTheCanvasPanelAndPopUps) {
    const LayoutCase& c = GetParam();
    ASSERT_NE(start(c.level, c.patient), nullptr);

    // The expected list grows in drawing order: the variant's z 0 nodes, the shared z 0 nodes, the
    // accessory at z 1, the cover at z 4, the pop-ups at z 5 and the settings at z 20. Among equal
    // z values the order of adding decides, so the canvas has to be added after the variant's
    // pictures for paint to lie on top of them.
    std::vector<std::string> expected = c.variant;
    for (const char* line : {
             "canvas (384, 512) z 0 scale 1 opacity 255",
             "layer (0, 0) z 0 scale 1 opacity 255",
             "Btn_Camara.png (700, 960) z 0 scale 0.6 opacity 255",
         })
        expected.push_back(line);
    // The accessory comes after the canvas, so paint never covers a tattoo or an ornament.
    expected.push_back(c.item);
    for (const char* line : {
             "Black_Image.png (384, 512) z 4 scale 1 opacity 0",
             "layer (0, 0) z 5 scale 0 opacity 255",
             "layer (0, 1024) z 5 scale 0 opacity 255",
             "layer (0, 1024) z 5 scale 0 opacity 255",
             "layer (0, 1024) z 5 scale 0 opacity 255",
             "settings (0, 0) z 20 scale 1 opacity 255",
         })
        expected.push_back(line);
    EXPECT_EQ(layout(view), expected);

    // Only the accessory button changes with the variant. The background picture comes first,
    // otherwise it would be drawn over the buttons.
    EXPECT_EQ(layout(view->getToolPanel()),
              (std::vector<std::string>{
                  "Com_Panel.png (384, 15) z 0 scale 1 opacity 255",
                  c.itemButton + " (670, 170) z 0 scale 1 opacity 255",
                  "Drawing_Pencilcolorbutton.png (100, 170) z 0 scale 1 opacity 255",
                  "Drawing_Stickers button.png (295, 170) z 0 scale 1 opacity 255",
                  "Drawing_Earaser button.png (490, 170) z 0 scale 1 opacity 255",
              }));
    // The frame is 680 x 880, the save button 200 wide, the close button 80 x 80.
    EXPECT_EQ(layout(view->getPhotoLayer()),
              (std::vector<std::string>{
                  "Camara_Frame.png (384, 512) z 5 scale 1 opacity 255",
                  "Save_Photos.png (440, 145) z 5 scale 1 opacity 255",
                  "Pop_close.png (730, 960) z 5 scale 1 opacity 255",
              }));
    // Board, close button, selection frame and nine touch areas with pictures.
    EXPECT_EQ(view->getColorPopup()->getChildrenCount(), 21u);
    // The canvas is as large as the scene and centred on it, so a touch point and the canvas pixel
    // under it have the same coordinates. canvasAt() relies on this.
    EXPECT_EQ(view->getCanvas()->getTexture()->getPixelsWide(), 768);
    EXPECT_EQ(view->getCanvas()->getTexture()->getPixelsHigh(), 1024);
}

// Hand and foot list their second side as hidden from the start, together with the second mirror
// picture. The ear and face cases come in pairs because the patient changes position, scale or,
// for the face, the height of the chair.
INSTANTIATE_TEST_SUITE_P(
    Variants, ColorViewLayout,
    ::testing::Values(
        LayoutCase{"hand",
                   2,
                   1,
                   {
                       "footbg.png (384, 512) z 0 scale 1 opacity 255",
                       "Foot_Mirror1.png (708, 841.5) z 0 scale 1 opacity 255",
                       "Foot_Mirror2.png (708, 841.5) z 0 scale 1 opacity 255 hidden",
                       "patient (745, -80) z 0 scale 1 opacity 255",
                       "mirror hole (0, 0) z 0 scale 1 opacity 255",
                       "Foot_Mirror1.png (708, 841.5) z 0 scale 1 opacity 255",
                       "Foot_Mirror3.png (708, 841.5) z 0 scale 1 opacity 255",
                       "foobgblack.png (384, 512) z 0 scale 1 opacity 255",
                       "footpanel.png (384, 103) z 0 scale 1 opacity 255",
                       "BackHand1.png (307, 472) z 0 scale 1 opacity 255",
                       "Frontcha1.png (407, 445) z 0 scale 1 opacity 255 hidden",
                       "handback.png (670, 430) z 0 scale 1 opacity 255",
                   },
                   "tattoo1.png (270, 500) z 1 scale 0.8 opacity 255 hidden",
                   "tattoo.png"},
        LayoutCase{"foot",
                   1,
                   3,
                   {
                       "footbg.png (384, 512) z 0 scale 1 opacity 255",
                       "Foot_Mirror1.png (708, 841.5) z 0 scale 1 opacity 255",
                       "Foot_Mirror2.png (708, 841.5) z 0 scale 1 opacity 255 hidden",
                       "patient (745, -110) z 0 scale 0.6 opacity 255",
                       "mirror hole (0, 0) z 0 scale 1 opacity 255",
                       "Foot_Mirror1.png (708, 841.5) z 0 scale 1 opacity 255",
                       "Foot_Mirror3.png (708, 841.5) z 0 scale 1 opacity 255",
                       "foobgblack.png (384, 512) z 0 scale 1 opacity 255",
                       "footpanel.png (384, 103) z 0 scale 1 opacity 255",
                       "char_Foot_Front_3.png (307, 472) z 0 scale 1 opacity 255",
                       "char_Foot_Back_3.png (407, 575) z 0 scale 1 opacity 255 hidden",
                       "Draw_footback.png (670, 430) z 0 scale 1 opacity 255",
                   },
                   "tattoo1.png (400, 500) z 1 scale 0.8 opacity 255 hidden",
                   "tattoo.png"},
        LayoutCase{"ear",
                   3,
                   1,
                   {
                       "earbg.png (384, 512) z 0 scale 1 opacity 255",
                       "patient (408, -1650) z 0 scale 1.3 opacity 255",
                   },
                   "earring4.png (457.5, 482.5) z 1 scale 1 opacity 255 hidden",
                   "Color_earring.png"},
        LayoutCase{"ear_patient_2",
                   3,
                   2,
                   {
                       "earbg.png (384, 512) z 0 scale 1 opacity 255",
                       "patient (288, -1850) z 0 scale 1.3 opacity 255",
                   },
                   "earring4.png (457.5, 482.5) z 1 scale 1 opacity 255 hidden",
                   "Color_earring.png"},
        LayoutCase{"face",
                   5,
                   2,
                   {
                       "bg.png (384, 512) z 0 scale 1 opacity 255",
                       "Nose_chair.png (384, 432) z 0 scale 1 opacity 255",
                       "patient (400, -700) z 0 scale 1 opacity 255",
                   },
                   "Teeth_clipart_1.png (537.75, 894.87) z 1 scale 1 opacity 255 hidden",
                   "magiccamerabutton.png"},
        LayoutCase{"face_patient_4",
                   5,
                   4,
                   {
                       "bg.png (384, 512) z 0 scale 1 opacity 255",
                       "Nose_chair.png (384, 512) z 0 scale 1 opacity 255",
                       "patient (370, -450) z 0 scale 1.5 opacity 255",
                   },
                   "Teeth_clipart_1.png (537.75, 894.87) z 1 scale 1 opacity 255 hidden",
                   "magiccamerabutton.png"}),
    [](const auto& p) { return std::string(p.param.label); });

struct ChooserCase {
    const char* label;
    // Selects the accessory set; the colour and sticker choosers are tested at level 2 only.
    int level;
    /// The chooser of `Open_Popup` value 3, 4 or 5.
    int popup;
    const char* touchArea;  ///< a format with the entry number, or a fixed name
    const char* picture;
    // Distance between the first and second row; the sticker chooser uses 174 and the others 175.
    float rowStep;
    /// The selection frame at start: its offset from entry 1, or hidden.
    float frameShift;
    // Accessory choosers start without a frame, since no accessory is worn yet.
    bool frameShown;
};

void PrintTo(const ChooserCase& c, std::ostream* out) {
    *out << c.label;
}

class ColorViewChooserLayout : public ColorViewTest,
                               public ::testing::WithParamInterface<ChooserCase> {};

// Checks the fixed parts of one chooser and then walks its nine entries, each made of a
// transparent touch area with a visible picture on the same spot.
TEST_P(ColorViewChooserLayout, LaysOutNineEntriesOnAThreeByThreeGrid) {
    const ChooserCase& c = GetParam();
    ASSERT_NE(start(c.level), nullptr);
    // Any value other than the colour and sticker ones ends up at the accessory parts, so a
    // mistyped case would test the wrong chooser.
    const Color_View::Chooser_Parts& parts =
        c.popup == Color_View::kColorPopup     ? view->getColorParts()
        : c.popup == Color_View::kStickerPopup ? view->getStickerParts()
                                               : view->getItemParts();

    EXPECT_EQ(placed(parts.Board), "Popup.png (384, 512) z 0 scale 1 opacity 255");
    // The board is 640 x 700, the close button 80 x 80.
    EXPECT_EQ(placed(parts.Close_Button), "Pop_close.png (690, 780) z 5 scale 1 opacity 255");
    EXPECT_EQ(parts.Selection_Frame->getTextureName(), "Bandag_Selecte.png");
    EXPECT_EQ(parts.Selection_Frame->isVisible(), c.frameShown);
    if (c.frameShown) {
        // Entry 1 is at (200, 665). The sticker frame sits 2 units to its right at 202; the colour
        // frame is exactly on it.
        EXPECT_EQ(parts.Selection_Frame->getPosition(), Vec2(200 + c.frameShift, 665));
    }

    // Columns 45 units plus the frame's 140 apart; the third row 4.3 higher.
    const float xs[] = {200, 385, 570};
    // With a step of 175 the rows are at 665, 490 and 319.3; with 174 they are at 665, 491 and
    // 321.3.
    const float ys[] = {665, 665 - c.rowStep, 665 - 2 * c.rowStep + 4.3f};
    for (int i = 0; i < 9; ++i) {
        // Entries run left to right and then down. For i = 5 the column is 2 and the row is 1,
        // which gives (570, 490) at a step of 175.
        const Vec2 place(xs[i % 3], ys[i / 3]);
        char area[64];
        char picture[64];
        // When the table holds a fixed name there is no %d in it, and snprintf ignores the surplus
        // number.
        std::snprintf(area, sizeof area, c.touchArea, i + 1);
        std::snprintf(picture, sizeof picture, c.picture, i + 1);
        Sprite* touch = parts.Touch_Areas[i];
        EXPECT_EQ(touch->getTextureName(), area) << i;
        // The touch area is fully transparent yet still takes the taps; the picture is what the
        // player sees.
        EXPECT_EQ(touch->getOpacity(), 0) << i;
        EXPECT_EQ(touch->getPosition(), place) << i;
        EXPECT_EQ(parts.Pictures[i]->getTextureName(), picture) << i;
        EXPECT_EQ(parts.Pictures[i]->getOpacity(), 255) << i;
        EXPECT_EQ(parts.Pictures[i]->getPosition(), place) << i;
    }
}

// The accessory chooser is listed for three levels because its pictures change with the body part,
// while its touch areas keep the pencil names.
INSTANTIATE_TEST_SUITE_P(
    Choosers, ColorViewChooserLayout,
    ::testing::Values(ChooserCase{"colours", 2, Color_View::kColorPopup, "Draw_Pencle%d.png",
                                  "Draw_Pencle%d.png", 175, 0, true},
                      ChooserCase{"stickers", 2, Color_View::kStickerPopup, "Bandag_Selecte.png",
                                  "Drawing_stickers_Thumb%d.png", 174, 2, true},
                      ChooserCase{"tattoos", 1, Color_View::kItemPopup, "Draw_Pencle%d.png",
                                  "tattoothumb%d.png", 175, 0, false},
                      ChooserCase{"earrings", 3, Color_View::kItemPopup, "Draw_Pencle%d.png",
                                  "earringthumb%d.png", 175, 0, false},
                      ChooserCase{"ornaments", 5, Color_View::kItemPopup, "Draw_Pencle%d.png",
                                  "Teeth_clipart_thumb_%d.png", 175, 0, false}),
    [](const auto& p) { return std::string(p.param.label); });

// With no variant there is no skeleton and no mode button, but panel and choosers are still built.
// The test presses both the accessory entry and the empty place of the mode button to show that
// neither path needs a body part.
TEST_F(ColorViewTest, AnUnknownLevelBuildsNoBodyPartAndSurvivesTheButtons) {
    ASSERT_NE(start(4), nullptr);
    EXPECT_EQ(view->getVariant(), Color_View::Variant::None);
    EXPECT_EQ(view->getCharSkeleton(), nullptr);

    tapAndWait(kItemButton, 0.4f);
    tapAndWait(view->getItemParts().Touch_Areas[0]->getPosition(), 1.0f);
    EXPECT_FALSE(view->getItemSprite()->isVisible());
    tapAndWait(kModeButton, 0.1f);
    // Side 1 is the starting value, so the tap has flipped nothing.
    EXPECT_EQ(view->getSideMode(), 1);
}

// Reads the alpha of the masked picture: zero at the mirror's centre near (708, 841.5), opaque
// below it and far to its left. The patient drawn underneath can therefore show through the mirror
// and nowhere else at these points.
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
    // The drag crosses the open canvas well above the panel buttons, so painting being off is what
    // keeps it empty.
    harness.drag(Vec2(100, 600), Vec2(600, 650), 8);
    harness.step();
    EXPECT_EQ(paintedPixels(), 0);
}

// One long move must leave no gaps, which shows that the scene fills in stamps between two touch
// events.
TEST_F(ColorViewTest, AFastRedStrokeIsContinuousWithTheLargerBrush) {
    start(2);
    pickColour(1);
    ASSERT_TRUE(view->isPaintOn());
    ASSERT_EQ(view->getColorNo(), 1);

    // One move event of 500 units.
    stroke(Vec2(100, 600), Vec2(600, 600));

    // Collects every bad column before failing, so the message tells a single hole from a stroke
    // that is missing altogether.
    std::vector<int> gaps;
    for (int x = 100; x <= 600; ++x) {
        if (!near(canvasAt(x, 600), kRed))
            gaps.push_back(x);
    }
    // gaps[0] is evaluated only if the check fails, when there is at least one element.
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " pixels off, first at x " << gaps[0] << ": "
                              << text(canvasAt(gaps[0], 600));
    // The 40-unit brush at scale 1.12 reaches 22.4 units from the stroke.
    EXPECT_TRUE(near(canvasAt(350, 621), kRed)) << text(canvasAt(350, 621));
    // The brush radius is 20 * 1.12 = 22.4, so a pixel 21 units above the stroke is painted and
    // one 23 above it is not.
    EXPECT_EQ(canvasAt(350, 623).a, 0);
    EXPECT_EQ(canvasAt(350, 660).a, 0);
}

// Picks all nine colours in one scene and paints a separate line with each, so a tint that leaks
// from one choice to the next would show.
TEST_F(ColorViewTest, EachColourPaintsItsOwnTint) {
    struct Case {
        int entry;
        Color4B colour;
    };
    // Entry 4 comes first because the scene already starts on colour 1; beginning with 1 would
    // pass even if choosing did nothing.
    const Case cases[] = {
        {4, {0, 43, 218, 255}},  {9, {185, 185, 185, 255}}, {1, {253, 0, 32, 255}},
        {2, {254, 0, 176, 255}}, {3, {181, 43, 245, 255}},  {5, {8, 224, 16, 255}},
        {6, {0, 205, 221, 255}}, {7, {205, 181, 2, 255}},   {8, {36, 36, 36, 255}},
    };
    start(2);
    // Clear of the panel buttons, one brush height and more apart.
    float y = 300;
    // The lines go from y 300 up to 300 + 8 * 70 = 860. A stroke is 44.8 units high, so about 25
    // units stay free between neighbours and no sample touches another colour.
    for (const Case& c : cases) {
        pickColour(c.entry);
        EXPECT_EQ(view->getColorNo(), c.entry);
        EXPECT_EQ(view->getColorParts().Selection_Frame->getPosition(),
                  view->getColorParts().Pictures[c.entry - 1]->getPosition());
        stroke(Vec2(150, y), Vec2(400, y));
        // The white brush takes the colour exactly.
        EXPECT_EQ(canvasAt(300, static_cast<int>(y)), c.colour)
            << c.entry << ": " << text(canvasAt(300, static_cast<int>(y)));
        y += 70;
    }
}

// Counts the quads a single move draws. Stamps go from k = 0 up to the whole part of the distance:
// a move of 2.5 gives k = 0, 1, 2, so 3 stamps, and one by (3, 4) has length 5 and gives 6.
TEST_F(ColorViewTest, AMoveDrawsOneBrushStampPerUnitOfItsLength) {
    struct Case {
        Vec2 from;
        Vec2 to;
        size_t stamps;
    };
    // k = 0, 1, ... while k is not above the distance.
    const Case cases[] = {
        {{300, 600}, {300, 600}, 1},      {{300, 600}, {302.5f, 600}, 3},
        {{300, 600}, {303, 604}, 6},      {{100, 500}, {600, 500}, 501},
        {{200, 300}, {200, 400.5f}, 101},
    };
    // Brush and eraser must space their stamps alike, so the table runs once for each. start()
    // builds a fresh scene for the second round, with painting and eraser off again.
    for (const bool erasing : {false, true}) {
        start(2);
        pickColour(1);
        if (erasing)
            tapAndWait(kEraserButton, 0.1f);
        ASSERT_EQ(view->isEraserOn(), erasing);
        for (const Case& c : cases) {
            harness.touchDown(c.from);
            harness.step();
            // The stroke is drawn at once, before the frame.
            harness.touchMove(c.to);
            // Must be read between the move and the next step, because drawing a frame brings
            // quads of its own into the count.
            EXPECT_EQ(engine::Director::getInstance()->getRenderer()->drawnQuads(), c.stamps)
                << erasing << " to (" << c.to.x << ", " << c.to.y << ")";
            harness.touchUp(c.to);
            harness.step();
        }
    }
}

// Erases along the very line that was painted. As the eraser is narrower than the brush, a thin
// red rim has to remain.
TEST_F(ColorViewTest, TheEraserPunchesTheBrushOutAtItsOwnSize) {
    start(2);
    pickColour(1);
    stroke(Vec2(100, 600), Vec2(500, 600));
    // Confirms there was paint at 21 units to begin with; otherwise the last check could not tell
    // a rim left by the eraser from a fault in the painting.
    ASSERT_TRUE(near(canvasAt(300, 621), kRed));
    tapAndWait(kEraserButton, 0.1f);
    stroke(Vec2(100, 600), Vec2(500, 600));
    // The 40-unit brush unscaled clears 20 units either side, not 22.4.
    EXPECT_EQ(canvasAt(300, 615), kClear);
    // 21 units from the line is outside the eraser's 20 but inside the brush's 22.4, so red
    // survives here.
    EXPECT_TRUE(near(canvasAt(300, 621), kRed)) << text(canvasAt(300, 621));
}

TEST_F(ColorViewTest, TheEraserRemovesPaintAndStickersAndAColourPaintsAgain) {
    start(2);
    pickColour(1);
    stroke(Vec2(100, 600), Vec2(400, 600));
    pickSticker(2);
    // One tap stamps the sticker; its centre and a point 35 units above it are checked below.
    tapAndWait(Vec2(550, 600), 0.1f);
    ASSERT_TRUE(near(canvasAt(250, 600), kRed));
    ASSERT_GT(canvasAt(550, 600).a, 0);
    ASSERT_GT(canvasAt(550, 635).a, 0);

    tapAndWait(kEraserButton, 0.4f);
    EXPECT_TRUE(view->isEraserOn());
    // Sticker number 0 means none chosen, so the coming touch erases instead of stamping.
    EXPECT_EQ(view->getStickerNo(), 0);
    // Runs through both the red line and the sticker. It clears y 580 to 620, which leaves the
    // sticker's pixel at y 635 standing.
    stroke(Vec2(80, 600), Vec2(600, 600));

    EXPECT_EQ(canvasAt(250, 600), kClear);
    EXPECT_EQ(canvasAt(550, 600), kClear);
    // The eraser works where it passed, not over the whole canvas.
    EXPECT_GT(canvasAt(550, 635).a, 0);

    pickColour(1);
    // Choosing a colour ends erasing, so there is no separate step to put the eraser away.
    EXPECT_FALSE(view->isEraserOn());
    stroke(Vec2(100, 600), Vec2(400, 600));
    EXPECT_TRUE(near(canvasAt(250, 600), kRed));
}

// --- stickers ---------------------------------------------------------------------

TEST_F(ColorViewTest, AStickerIsStampedWhereATouchBeginsAndADragPaintsNothing) {
    // Stickers react to the start of a touch only. The test compares painted pixel counts, which
    // catches a stamp anywhere on the canvas, not just at the sampled points.
    start(2);
    pickSticker(3);
    ASSERT_EQ(view->getStickerNo(), 3);
    // One tool is marked at a time: choosing a sticker hides the frame in the colour chooser.
    EXPECT_FALSE(view->getColorParts().Selection_Frame->isVisible());
    EXPECT_EQ(view->getStickerParts().Selection_Frame->getPosition(),
              view->getStickerParts().Pictures[2]->getPosition() + Vec2(2, 0));

    tapAndWait(Vec2(300, 700), 0.1f);
    EXPECT_GT(canvasAt(300, 700).a, 0);
    // Used as the measure for the drag below, so the test does not depend on the size or shape of
    // the sticker picture.
    const int oneSticker = paintedPixels();
    EXPECT_GT(oneSticker, 0);

    harness.drag(Vec2(150, 850), Vec2(600, 850), 6);
    harness.step();
    EXPECT_GT(canvasAt(150, 850).a, 0);
    EXPECT_EQ(canvasAt(400, 850).a, 0);
    EXPECT_EQ(canvasAt(600, 850).a, 0);
    // Exactly twice the first count. This works because the two stickers, at (300, 700) and (150,
    // 850), neither overlap nor leave the canvas.
    EXPECT_EQ(paintedPixels(), 2 * oneSticker);
}

// The mode button lies over the canvas area, so the same touch could both flip the side and stamp
// a sticker. The flip has to win and leave the canvas empty.
TEST_F(ColorViewTest, ATapOnTheModeButtonStampsNothing) {
    start(2);
    pickSticker(1);
    tapAndWait(kModeButton, 0.1f);
    EXPECT_EQ(view->getSideMode(), 2);
    // The flip cleared the canvas before the stamp would have landed.
    EXPECT_EQ(paintedPixels(), 0);
}

// --- the choosers -----------------------------------------------------------------

struct PressCase {
    const char* label;
    Vec2 where;
    /// The button, found once the scene stands.
    Sprite* (*button)(const Color_View&);
    // Scale at the low point of the press. The camera rests at 0.6, so its own value is 0.56 and
    // not 0.8.
    float pressed;
    float rest;
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.label;
}

class ColorViewButtonPress : public ColorViewTest,
                             public ::testing::WithParamInterface<PressCase> {};

TEST_P(ColorViewButtonPress, TapsShrinksAndGrowsBackInTwoFifths) {
    const PressCase& c = GetParam();
    start(2);
    Sprite* button = c.button(*view);
    harness.tap(c.where);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), 1u);
    // At 60 frames a second 0.2 s is 12 frames. The thirteenth is needed because an action takes
    // its first step one frame after it starts.
    harness.steps(13);
    EXPECT_NEAR(button->getScale(), c.pressed, 0.005f);
    // 12 more frames complete the 0.4 s. The button must be back at its exact resting scale with
    // no action left, or repeated taps would make it drift.
    harness.steps(12);
    EXPECT_FLOAT_EQ(button->getScale(), c.rest);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

// Each lambda fetches its button from the view given to it, since the table is built before any
// scene exists. Without captures they convert to the plain function pointer in PressCase.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ColorViewButtonPress,
    ::testing::Values(PressCase{"colour", kColourButton,
                                [](const Color_View& v) { return v.getDrawingButton(0); }, 0.8f, 1},
                      PressCase{"sticker", kStickerButton,
                                [](const Color_View& v) { return v.getDrawingButton(1); }, 0.8f, 1},
                      PressCase{"eraser", kEraserButton,
                                [](const Color_View& v) { return v.getDrawingButton(2); }, 0.8f, 1},
                      PressCase{"accessory", kItemButton,
                                [](const Color_View& v) { return v.getItemButton(); }, 0.8f, 1},
                      PressCase{"camera", kCameraButton,
                                [](const Color_View& v) { return v.getCameraButton(); }, 0.56f,
                                0.6f}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(ColorViewTest, AChooserOpensFromItsButtonAndClosesWithItsCloseButton) {
    start(2);
    engine::Layer* chooser = view->getColorPopup();
    harness.tap(kColourButton);
    harness.runFor(0.1f);
    // A tenth of a second after the tap the chooser has not begun to grow, as the cover darkens
    // first.
    EXPECT_EQ(chooser->getScale(), 0);
    harness.runFor(0.4f);
    EXPECT_EQ(chooser->getScale(), 1);
    EXPECT_EQ(chooser->getPosition(), Vec2(0, 0));
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
    EXPECT_EQ(view->getOpenPopup(), Color_View::kColorPopup);

    // Counted beforehand because the opening tap has already played the sound; only the increase
    // belongs to the close button.
    const size_t taps = effectsPlayed("tap.mp3").size();
    tapAndWait(view->getColorParts().Close_Button->getPosition(), 0.4f);
    EXPECT_EQ(effectsPlayed("tap.mp3").size(), taps + 1);
    EXPECT_EQ(chooser->getScale(), 0);
    EXPECT_EQ(chooser->getPosition(), Vec2(0, 1024));
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(view->getOpenPopup(), 0);
    // Closing without a choice leaves painting off, although the colour number is 1.
    EXPECT_FALSE(view->isPaintOn());
}

// Follows one choice through overlapping animations: the picture shrinks and recovers, the chooser
// shrinks away, and last of all the cover clears. The waits add up to 0.2, 0.5, 0.65 and 0.8 s
// after the tap.
TEST_F(ColorViewTest, AChoiceClosesTheChooserAfterTheCover) {
    start(2);
    tapAndWait(kStickerButton, 0.4f);
    engine::Layer* chooser = view->getStickerPopup();
    Sprite* chosen = view->getStickerParts().Pictures[4];
    harness.tap(view->getStickerParts().Touch_Areas[4]->getPosition());
    EXPECT_EQ(view->getStickerNo(), 5);

    // The picture presses for 0.2 s; the chooser waits 0.4 s.
    harness.runFor(0.2f);
    EXPECT_NEAR(chosen->getScale(), 0.8f, 0.02f);
    EXPECT_EQ(chooser->getScale(), 1);
    // Now 0.5 s after the tap, halfway through the chooser's shrinking between 0.4 and 0.6 s.
    harness.runFor(0.3f);
    EXPECT_GT(chooser->getScale(), 0);
    EXPECT_LT(chooser->getScale(), 1);
    // Gone at 0.6 s; the cover keeps dark until 0.55 s and clears by 0.75 s.
    harness.runFor(0.15f);
    EXPECT_EQ(chooser->getScale(), 0);
    EXPECT_EQ(chooser->getPosition(), Vec2(0, 1024));
    EXPECT_FLOAT_EQ(chosen->getScale(), 1);
    // At 0.65 s the cover is in the middle of its fade, which runs from 0.55 to 0.75 s, so neither
    // end value would be right.
    EXPECT_GT(view->getDarkCover()->getOpacity(), 0);
    EXPECT_LT(view->getDarkCover()->getOpacity(), 255);
    harness.runFor(0.15f);
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 0);
    EXPECT_EQ(view->getDarkCover()->getNumberOfRunningActions(), 0u);
}

// A colour's picture shrinks within 0.1 s where a sticker's takes 0.2 s, so the two choosers need
// their own timing checks.
TEST_F(ColorViewTest, TheColourChooserPressesItsChoiceForHalfTheTime) {
    start(2);
    tapAndWait(kColourButton, 0.4f);
    Sprite* chosen = view->getColorParts().Pictures[2];
    harness.tap(view->getColorParts().Touch_Areas[2]->getPosition());
    // An action's first step comes one frame after it starts.
    harness.steps(7);
    EXPECT_NEAR(chosen->getScale(), 0.8f, 0.01f);
    harness.runFor(0.1f);
    EXPECT_FLOAT_EQ(chosen->getScale(), 1);
    EXPECT_EQ(chosen->getNumberOfRunningActions(), 0u);
}

// A second pop-up started while one still opens or closes would stay open
// over a cover that ends up clear, where nothing in it answers any more. The
// panel buttons therefore wait for the cover, as the accessory button does.
enum class InMotion { AChoiceClosing, TheColoursOpening };

struct OverlapCase {
    const char* label;
    // Says what is still moving when the button is tapped; the body of the test uses it to prepare
    // the scene and again to choose the final check.
    InMotion before;
    Vec2 button;
};

void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.label;
}

class ColorViewPopUpInMotion : public ColorViewTest,
                               public ::testing::WithParamInterface<OverlapCase> {};

// Starts one pop-up movement, taps another button in the middle of it and lets everything finish.
// The tap must have had no effect, and the scene must be usable afterwards.
TEST_P(ColorViewPopUpInMotion, KeepsThePanelButtonsWaiting) {
    const OverlapCase& c = GetParam();
    start(2);
    if (c.before == InMotion::AChoiceClosing) {
        tapAndWait(kStickerButton, 0.4f);
        // 0.1 s after a choice the closing has only just started; it needs 0.75 s in all.
        tapAndWait(view->getStickerParts().Touch_Areas[1]->getPosition(), 0.1f);
    } else {
        tapAndWait(kColourButton, 0.1f);
    }
    // Compared with itself after the tap instead of a fixed number, so the check suits both
    // starting states.
    const int openBefore = view->getOpenPopup();
    harness.tap(c.button);
    // Longer than either animation, so the checks below see a settled scene.
    harness.runFor(1.0f);

    EXPECT_EQ(view->getOpenPopup(), openBefore);
    EXPECT_EQ(photo(), nullptr);
    EXPECT_FALSE(view->isEraserOn());
    // Whatever is open has the cover under it.
    const bool covered = view->getDarkCover()->getOpacity() == 255;
    for (engine::Layer* layer : {view->getColorPopup(), view->getStickerPopup(),
                                 view->getItemPopup(), view->getPhotoLayer()}) {
        // A closed pop-up has scale 0, so any other value means it is open and needs the dark
        // cover behind it.
        if (layer->getScale() != 0) {
            EXPECT_TRUE(covered);
        }
    }

    // Once the cover has settled the buttons answer again.
    if (c.before == InMotion::AChoiceClosing) {
        tapAndWait(c.button, 0.4f);
        EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
    } else {
        // The first chooser finished opening in spite of the tap, and its sixth entry can still be
        // picked.
        EXPECT_EQ(view->getColorPopup()->getScale(), 1);
        tapAndWait(view->getColorParts().Touch_Areas[5]->getPosition(), 0.8f);
        EXPECT_EQ(view->getColorNo(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorViewPopUpInMotion,
                         ::testing::Values(OverlapCase{"colour_button_while_a_choice_closes",
                                                       InMotion::AChoiceClosing, kColourButton},
                                           OverlapCase{"camera_while_a_choice_closes",
                                                       InMotion::AChoiceClosing, kCameraButton},
                                           OverlapCase{"sticker_button_while_the_colours_open",
                                                       InMotion::TheColoursOpening, kStickerButton},
                                           OverlapCase{"eraser_while_the_colours_open",
                                                       InMotion::TheColoursOpening, kEraserButton}),
                         [](const auto& p) { return std::string(p.param.label); });

// Taps entry 5 while the chooser is opening. The choice is dropped, not stored for later: after
// 0.5 s in total the cover is fully dark, but colour 1 and the switched-off painting are
// unchanged.
TEST_F(ColorViewTest, AChoiceCountsOnlyOnceTheChooserHasOpened) {
    start(2);
    harness.tap(kColourButton);
    harness.runFor(0.1f);
    tapAndWait(view->getColorParts().Touch_Areas[4]->getPosition(), 0.4f);
    EXPECT_EQ(view->getColorNo(), 1);
    EXPECT_FALSE(view->isPaintOn());
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
}

// The scene logs the position of a touch only when it reaches the end of its handling. The colour
// button lets that happen and the sticker button does not, so the log shows which of them stops
// the touch.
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

// Painting is switched on first, so an empty canvas proves that the open chooser holds it back.
// The missing sticker number shows that the drag did not choose an entry either.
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
    // Entries count from 1, like the numbers in the picture names.
    int entry;
    Vec2 place;
};

class ColorViewFaceOrnament : public ColorViewTest,
                              public ::testing::WithParamInterface<OrnamentCase> {};

// Entries 3 and 7 share one place while 4 and 6 share another, so the position depends on the
// entry and has to be set again with each choice.
TEST_P(ColorViewFaceOrnament, ShowsAtOnceWhereItsKindBelongs) {
    start(5, 1);
    const int entry = GetParam().entry;
    pickItem(entry);
    Sprite* item = view->getItemSprite();
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getTextureName(), "Teeth_clipart_" + std::to_string(entry) + ".png");
    EXPECT_EQ(item->getPosition(), GetParam().place);
    EXPECT_EQ(view->getItemNo(), entry);
    // The frame was hidden when the scene started and appears with the first accessory picked.
    EXPECT_TRUE(view->getItemParts().Selection_Frame->isVisible());
    EXPECT_EQ(view->getItemParts().Selection_Frame->getPosition(),
              view->getItemParts().Pictures[entry - 1]->getPosition());
}

// Both sides of each boundary between the two kinds.
INSTANTIATE_TEST_SUITE_P(Entries, ColorViewFaceOrnament,
                         ::testing::Values(OrnamentCase{3, {363.5f, 918.5f}},
                                           OrnamentCase{4, {390.5f, 928.5f}},
                                           OrnamentCase{6, {390.5f, 928.5f}},
                                           OrnamentCase{7, {363.5f, 918.5f}}),
                         [](const auto& p) { return "entry_" + std::to_string(p.param.entry); });

// A tattoo is worn, not painted: choosing one turns the brush off, and a second choice swaps the
// picture while place and scale stay the same.
TEST_F(ColorViewTest, ATattooReplacesThePictureAndEndsPainting) {
    start(2);
    pickColour(1);
    pickItem(3);
    // Fetched once and used after both choices, which works because the scene changes the texture
    // of one sprite instead of creating another.
    Sprite* item = view->getItemSprite();
    EXPECT_EQ(item->getTextureName(), "tattoo3.png");
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(view->isPaintOn());

    pickItem(8);
    EXPECT_EQ(item->getTextureName(), "tattoo8.png");
    EXPECT_EQ(item->getPosition(), Vec2(270, 500));
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);

    // Colour 1 was chosen at the start, so this drag would leave a red line if the tattoo had not
    // ended painting.
    harness.drag(Vec2(100, 800), Vec2(600, 800), 4);
    harness.step();
    EXPECT_EQ(paintedPixels(), 0);
}

// The drag starts on the ornament's own position, so it can be expected to stop exactly at the
// target. After the release it goes narrow and tall, then wide and flat, and finally returns to
// its normal shape.
TEST_F(ColorViewTest, TheFaceOrnamentIsDraggedAndSettlesWithASquash) {
    start(5, 1);
    pickItem(2);
    Sprite* item = view->getItemSprite();
    const Vec2 target(300, 700);
    harness.drag(item->getPosition(), target, 5);
    EXPECT_EQ(item->getPosition(), target);

    // Times since the release: about 0.2 s for 0.9 x 1.1, 0.4 s for 1.1 x 0.85, and 0.7 s for
    // rest. The tolerance of 0.03 allows for a frame more or less.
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

// The ornament can be dragged only while painting is off. The colour is therefore picked after the
// ornament, because picking an accessory would switch painting off again.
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
    // The button picture after the first flip; the picture names the side the player can go to
    // next, so it changes on each press.
    const char* sideTwoButton;
    Vec2 sideTwoItem;
    const char* sideOneButton;
    Vec2 sideOneItem;
};

class ColorViewSideFlip : public ColorViewTest, public ::testing::WithParamInterface<FlipCase> {};

// Flips to side two and back with paint and a tattoo in place. Each flip wipes the canvas, and the
// tattoo stays hidden after the return, so nothing is remembered per side.
TEST_P(ColorViewSideFlip, ClearsThePaintingAndHidesTheTattooForGood) {
    const FlipCase& c = GetParam();
    start(c.level, 2);
    pickItem(5);
    // Picked after the tattoo, since a tattoo ends painting. Colour 4 also makes the later reset
    // to colour 1 visible.
    pickColour(4);
    stroke(Vec2(150, 800), Vec2(550, 800));
    ASSERT_GT(paintedPixels(), 0);

    tapAndWait(kModeButton, 0.1f);
    // The log gives the mode before the change: "mode no 1" is written on the way to side 2.
    EXPECT_TRUE(harness.logged("mode no11 1"));
    EXPECT_TRUE(harness.logged("mode no 1"));
    EXPECT_EQ(view->getSideMode(), 2);
    EXPECT_EQ(paintedPixels(), 0);
    Sprite* item = view->getItemSprite();
    EXPECT_FALSE(item->isVisible());
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    // The hidden tattoo already moves to the place for the new side, so the next one picked
    // appears correctly.
    EXPECT_EQ(item->getPosition(), c.sideTwoItem);
    EXPECT_EQ(view->getModeButton()->getTextureName(), c.sideTwoButton);
    EXPECT_FALSE(view->getSideOne()->isVisible());
    EXPECT_TRUE(view->getSideTwo()->isVisible());
    EXPECT_FALSE(view->getMirrorHole()->isVisible());
    // The colour goes back to 1; the chooser's frame stays where it was.
    EXPECT_EQ(view->getColorNo(), 1);
    EXPECT_EQ(view->getColorParts().Selection_Frame->getPosition(),
              view->getColorParts().Pictures[3]->getPosition());
    // Painting stays on through the flip, but now in red, although the chooser still frames entry
    // 4.
    stroke(Vec2(150, 800), Vec2(550, 800));
    EXPECT_TRUE(near(canvasAt(300, 800), kRed)) << text(canvasAt(300, 800));

    tapAndWait(kModeButton, 0.1f);
    EXPECT_TRUE(harness.logged("mode no 2"));
    EXPECT_EQ(view->getSideMode(), 1);
    EXPECT_EQ(paintedPixels(), 0);
    // Only the place is restored on the way back; the player has to choose a tattoo again to see
    // one.
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->getPosition(), c.sideOneItem);
    EXPECT_EQ(view->getModeButton()->getTextureName(), c.sideOneButton);
    EXPECT_TRUE(view->getSideOne()->isVisible());
    EXPECT_FALSE(view->getSideTwo()->isVisible());
    EXPECT_TRUE(view->getMirrorHole()->isVisible());
}

// Side one's places and pictures are those the scene starts with, so two presses lead back to the
// first layout. The hand's tattoo moves from (270, 500) to (400, 500) and back.
INSTANTIATE_TEST_SUITE_P(
    Variants, ColorViewSideFlip,
    ::testing::Values(
        FlipCase{"hand", 2, "handfront.png", {400, 500}, "handback.png", {270, 500}},
        FlipCase{"foot", 1, "Draw_footfront.png", {320, 555}, "Draw_footback.png", {400, 500}}),
    [](const auto& p) { return std::string(p.param.label); });

// The panel buttons wait for the dark cover to clear, but this one answers under it.
TEST_F(ColorViewTest, TheModeButtonWorksWhileAChooserIsOpen) {
    start(2);
    tapAndWait(kColourButton, 0.4f);
    ASSERT_EQ(view->getDarkCover()->getOpacity(), 255);
    tapAndWait(kModeButton, 0.1f);
    EXPECT_EQ(view->getSideMode(), 2);
}

// --- the photo --------------------------------------------------------------------

TEST_F(ColorViewTest, ThePhotoLeavesOutTheButtonsAndTheSettingsPanel) {
    // Checks the photo node as it is shown, then the pixels of the shot behind it. Buttons and
    // settings are hidden for the shot and visible again afterwards, so both the picture and the
    // live scene have to be looked at.
    start(2);
    tapAndWait(kCameraButton, 0.4f);
    ASSERT_NE(photo(), nullptr);
    EXPECT_EQ(view->getPhotoLayer()->getScale(), 1);
    EXPECT_EQ(view->getDarkCover()->getOpacity(), 255);
    // The shot is stored with its bottom row first, so the sprite has to be flipped to stand
    // upright.
    EXPECT_TRUE(photo()->isFlippedY());
    EXPECT_FLOAT_EQ(photo()->getScale(), 0.8f);
    EXPECT_EQ(photo()->getPosition(), Vec2(384, 512));
    // Cuts the left 60 and bottom 80 units off the full shot. At scale 0.8 the rest measures 536 x
    // 760 and fits the frame's window. inPhoto() repeats these numbers, so they must change
    // together.
    EXPECT_EQ(photo()->getTextureRect(), engine::Rect(60, 80, 670, 950));
    EXPECT_EQ(photo()->getTexture()->getPixelsWide(), 768);
    EXPECT_EQ(photo()->getTexture()->getPixelsHigh(), 1024);
    // Under the frame.
    EXPECT_EQ(photo()->getLocalZOrder(), 0);
    // The buttons were only hidden for the shot.
    EXPECT_TRUE(view->getCameraButton()->isVisible());
    EXPECT_TRUE(view->getSettingPanel()->isVisible());

    // The shot itself, first row at the bottom.
    const Texture2D* shot = photo()->getTexture();
    const Color4B background = pictureColour("footbg.png");
    const Color4B panel = pictureColour("Com_Panel.png");
    // These guards make sure the pictures differ in colour. If a button had the colour of what
    // lies behind it, the checks below would pass with the button still in the shot.
    ASSERT_FALSE(near(background, pictureColour("setting.png")));
    ASSERT_FALSE(near(background, pictureColour("Btn_Camara.png")));
    ASSERT_FALSE(near(panel, pictureColour("Drawing_Pencilcolorbutton.png")));
    ASSERT_FALSE(near(panel, pictureColour("tattoo.png")));
    EXPECT_TRUE(near(shot->pixelAt(44, 979), background)) << text(shot->pixelAt(44, 979));
    EXPECT_TRUE(near(shot->pixelAt(700, 990), background));
    EXPECT_TRUE(near(shot->pixelAt(100, 170), panel));
    // This is the centre of the accessory button, where the bare panel shows instead.
    EXPECT_TRUE(near(shot->pixelAt(670, 170), panel));
    // What is not a panel button stays in the picture.
    EXPECT_TRUE(near(shot->pixelAt(670, 430), pictureColour("handback.png")));
}

TEST_F(ColorViewTest, SavingWritesThePhotoAndThenAsksForTheGallery) {
    start(2);
    pickColour(1);
    stroke(Vec2(150, 600), Vec2(450, 600));
    tapAndWait(kCameraButton, 0.4f);

    // Set by the observer at the moment the request arrives. Decoding the file only at the end of
    // the test could not show that it was complete before the gallery was asked.
    bool completeAtRequest = false;
    host->setObserver([&](const engine::HostRequest& request) {
        Picture file;
        completeAtRequest = request.methodName == "SaveImageToAlbum" &&
                            decodeFile(savedPath(), file) && file.width == 768 &&
                            file.height == 1024;
    });
    harness.tap(view->getSaveButton()->getPosition());
    // Nothing is sent within the tap itself; the request follows two frames later, once the photo
    // has been drawn and written.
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
        // Turns a scene point into its place in the saved picture. The result is cut to whole
        // pixels, which does no harm inside evenly coloured areas.
        const Vec2 p = inPhoto(scenePoint);
        return saved.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Where the camera, the colour and the accessory buttons stand.
    EXPECT_TRUE(near(at(Vec2(700, 990)), background)) << text(at(Vec2(700, 990)));
    // Scene point (100, 170) is the colour button and maps to (148, 204) in the file, where the
    // panel must show.
    EXPECT_TRUE(near(at(Vec2(100, 170)), panel)) << text(at(Vec2(100, 170)));
    EXPECT_TRUE(near(at(Vec2(670, 170)), panel)) << text(at(Vec2(670, 170)));
    // The painting and the mode button are in it.
    EXPECT_TRUE(near(at(Vec2(300, 600)), kRed)) << text(at(Vec2(300, 600)));
    EXPECT_TRUE(near(at(Vec2(670, 430)), pictureColour("handback.png")));
    // The frame's own buttons are left out: the save button over the photo,
    // the close button outside the frame.
    ASSERT_FALSE(near(panel, pictureColour("Save_Photos.png")));
    // Pixel (440, 160) lies on the save button. Undoing the photo's scale gives scene point (465,
    // 115), which is panel, so panel colour here means the button was left out.
    EXPECT_TRUE(near(saved.at(440, 160), panel)) << text(saved.at(440, 160));
    // The frame ends at x 724 and y 952. This point lies beyond that corner, on the close button,
    // and has to be clear.
    EXPECT_EQ(saved.at(750, 990), kClear);
    EXPECT_EQ(saved.at(30, 500), kClear);
    // The frame starts at x 44 and its border is 40 wide, so x 60 is on it: the frame itself
    // belongs to the saved picture.
    EXPECT_TRUE(near(saved.at(60, 500), Color4B{90, 60, 30, 255}));
}

// Takes, saves and closes one photo, paints, then repeats. The old sprite must be gone from the
// frame and the file must show the new stroke, not the first shot.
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
    // A different address proves a new sprite, because `first` keeps the old one alive and its
    // memory cannot be handed out again.
    EXPECT_NE(photo(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed("Camera Flashing.mp3").size(), 2u);

    tapAndWait(view->getSaveButton()->getPosition(), 0.2f);
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 2);
    Picture saved;
    ASSERT_TRUE(decodeFile(savedPath(), saved));
    // (300, 600) lies on the red stroke and maps to (308, 548). The stroke was made after the
    // first photo, so red here can only come from the second.
    const Vec2 p = inPhoto(Vec2(300, 600));
    EXPECT_TRUE(near(saved.at(static_cast<int>(p.x), static_cast<int>(p.y)), kRed));
}

// A sticker is chosen beforehand so that the tap on the canvas would leave a mark if it got
// through.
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

TEST_F(ColorViewTest, TheBackKeySilencesTheSceneTapsAndFadesViaWhite) {
    start(2);
    // A looping effect would play on by itself, so its silence after the key press can only come
    // from the scene stopping it.
    const unsigned loop = audio->playEffect("Camera Flashing.mp3", true, 1, 0, 1);
    harness.keyBack();
    // Checked before any frame has passed. The tap sound still plays, so the scene stops the old
    // effects first and starts the tap afterwards.
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    EXPECT_EQ(playingCount("tap.mp3"), 1);
    // The transition becomes the running scene with the next frame, not during the key press.
    harness.step();
    auto* fade = dynamic_cast<engine::TransitionFade*>(harness.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.4f);
    // Half way the screen is white.
    harness.steps(12);
    // The fade lasts 0.4 s, and 12 frames are 0.2 s, the point where the old scene has gone and
    // the new one has not yet appeared.
    EXPECT_GT(fade->getFadeOpacity(), 240);
    const Color4B middle =
        engine::Director::getInstance()->getRenderer()->getFrameTarget()->pixelAt(384, 512);
    EXPECT_TRUE(near(middle, Color4B{255, 255, 255, 255}, 15)) << text(middle);
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

// Saving finishes a frame or two after the tap, while the back key starts leaving at once. The
// pending save must survive that, with exactly one request and a file that can be decoded.
TEST_F(ColorViewTest, APhotoSavedJustBeforeTheBackKeyStillReachesTheGallery) {
    start(2);
    tapAndWait(kCameraButton, 0.4f);
    harness.tap(view->getSaveButton()->getPosition());
    // No frame runs between the tap and the key, which is the tightest order a player could
    // produce.
    harness.keyBack();
    harness.runFor(0.5f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_EQ(hostRequests("SaveImageToAlbum"), 1);
    Picture saved;
    EXPECT_TRUE(decodeFile(savedPath(), saved));
}

TEST_F(ColorViewTest, TheBackKeyLeavesForClinicSelection) {
    // Uses the ear variant, so leaving is also tested for a scene without a mode button or a
    // second side.
    start(3, 2);
    harness.keyBack();
    harness.runFor(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_GE(effectsPlayed("tap.mp3").size(), 1u);
}

}  // namespace
