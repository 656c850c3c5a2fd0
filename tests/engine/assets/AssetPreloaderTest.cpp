// Warming the texture cache for a scene before it is built: what a scene
// needs is learned from its first build, then decoded on the worker.

#include "engine/assets/AssetPreloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/PlaceholderLabel.h"
#include "support/Harness.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SearchPathScope.h"
#include "tests/support/WorkerGate.h"

namespace engine {
namespace {

class AssetPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetCatalog::instance().clear();
        ASSERT_TRUE(
            AssetCatalog::instance().loadText("picture Patient.png 30x40 ellipse\n"
                                              "picture Tool.png 12x8 rounded\n"
                                              "picture Photo.png 4x4\n",
                                              "test catalog"));
        RefPtr<Texture2D> photo = testing::makeTexture(2, 1, {testing::kRed, testing::kGreen});
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(encodePng(*photo, false, png, error)) << error;
        directory.write("Photo.png", std::string(png.begin(), png.end()));
        cache().removeAllTextures();
        preloader().forgetScenes();
    }
    void TearDown() override {
        BackgroundWorker::instance().setCompletionsWaited(true);
        BackgroundWorker::instance().discardCompletions();
        cache().removeAllTextures();
        preloader().forgetScenes();
        AssetCatalog::instance().clear();
        AutoreleasePool::instance().drain();
    }

    static TextureCache& cache() { return TextureCache::instance(); }
    static AssetPreloader& preloader() { return AssetPreloader::instance(); }

    /// A scene's build as far as pictures go.
    static void buildTreatment() {
        for (const char* name : {"Patient.png", "Tool.png", "Photo.png", "Tool.png"})
            cache().addImage(name);
    }

    testing::ScratchDirectory directory;
    testing::SearchPathScope searchPaths{{directory.path()}};
};

TEST_F(AssetPreloaderTest, AFirstBuildNotesEveryPictureItAsksForEvenCachedOnes) {
    cache().addImage("Tool.png");  // cached by an earlier scene
    Scene* built = preloader().recordBuild("Treatment", [] {
        buildTreatment();
        // Handed to the director, which notes the scene change on its own.
        preloader().sceneRequested("", "Treatment_Scene");
        cache().addImage("Tool.png");
        return nullptr;
    });
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(preloader().picturesOf("Treatment"),
              (std::vector<std::string>{"Patient.png", "Tool.png", "Photo.png"}));
    cache().addImage("Patient.png");  // after the build: not noted
    EXPECT_TRUE(preloader().picturesOf("Elsewhere").empty());
}

TEST_F(AssetPreloaderTest, PreloadedPicturesMatchWhatTheSceneWouldHaveLoaded) {
    preloader().recordBuild("Treatment", [] {
        buildTreatment();
        return nullptr;
    });
    std::vector<std::vector<uint8_t>> direct;
    for (const std::string& name : preloader().picturesOf("Treatment")) {
        Texture2D* texture = cache().getTextureForKey(name);
        direct.emplace_back(texture->data(), texture->data() + texture->byteSize());
    }
    cache().removeAllTextures();
    AutoreleasePool::instance().drain();

    EXPECT_EQ(preloader().preloadScene("Treatment"), 3u);
    EXPECT_EQ(preloader().loading(), 3u);
    EXPECT_EQ(cache().getTextureForKey("Patient.png"), nullptr) << "arrives on the main thread";
    BackgroundWorker::instance().runCompletions();
    EXPECT_EQ(preloader().loading(), 0u);

    const std::vector<std::string>& names = preloader().picturesOf("Treatment");
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Texture2D* texture = cache().getTextureForKey(names[i]);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(texture->data(), texture->data() + texture->byteSize()),
                  direct[i]);
        EXPECT_TRUE(cache().isPinned(names[i]));
    }
    AutoreleasePool::instance().drain();
    cache().sceneChanged();  // the old scene goes: the pictures for the next one stay
    EXPECT_NE(cache().getTextureForKey("Photo.png"), nullptr);
    EXPECT_EQ(preloader().preloadScene("Treatment"), 0u) << "all cached already";
}

TEST_F(AssetPreloaderTest, APictureTheSceneLoadedFirstIsNotReplaced) {
    testing::WorkerGate gate;
    EXPECT_EQ(preloader().preload({"Photo.png", "Photo.png"}), 1u);
    Texture2D* own = cache().addImage("Photo.png");  // built before the preload came in
    gate.open();
    BackgroundWorker::instance().runCompletions();
    EXPECT_EQ(cache().getTextureForKey("Photo.png"), own);
    EXPECT_EQ(cache().decodedBytes(), own->byteSize());
    EXPECT_EQ(preloader().loading(), 0u);
}

TEST_F(AssetPreloaderTest, PreloadedPlaceholdersCarryTheirLabelsToo) {
    // The label is written on the main thread (its font is shared); the
    // shape comes from the worker. Both ways give the same bytes.
    ASSERT_TRUE(AssetCatalog::instance().loadText("picture Play_Button.png 200x120\n", "label"));
    auto bytesOf = [](Texture2D* texture) {
        return std::vector<uint8_t>(texture->data(), texture->data() + texture->byteSize());
    };
    const std::vector<uint8_t> plain =
        bytesOf(RefPtr<Texture2D>(makePlaceholderTexture("Play_Button.png", Size(200, 120),
                                                         PlaceholderShape::Rectangle))
                    .get());
    PlaceholderLabel::setEnabled(true);
    const std::vector<uint8_t> labelled =
        bytesOf(RefPtr<Texture2D>(makePlaceholderTexture("Play_Button.png", Size(200, 120),
                                                         PlaceholderShape::Rectangle))
                    .get());
    EXPECT_EQ(bytesOf(cache().addImage("Play_Button.png")), labelled);
    cache().removeAllTextures();
    preloader().preload({"Play_Button.png"});
    BackgroundWorker::instance().runCompletions();
    PlaceholderLabel::setEnabled(false);
    ASSERT_NE(cache().getTextureForKey("Play_Button.png"), nullptr);
    EXPECT_EQ(bytesOf(cache().getTextureForKey("Play_Button.png")), labelled);
    EXPECT_NE(labelled, plain) << "the label is there to compare";
}

// --- learned from the game's own scene changes ------------------------------------

/// A scene of sprites, built and named the way the game builds its scenes.
Scene* sceneOf(const std::string& name, std::initializer_list<const char*> pictures) {
    Scene* scene = Scene::create();
    for (const char* picture : pictures)
        scene->addChild(Sprite::create(picture));
    scene->setSceneName(name);
    return scene;
}

TEST_F(AssetPreloaderTest, ASceneThatFollowedBeforeIsWarmedWhenItsPredecessorStarts) {
    tendwell::testing::Harness harness;
    ASSERT_TRUE(
        AssetCatalog::instance().loadText("picture Menu_Bg.png 20x20\n"
                                          "picture Clinic_Bg.png 30x20\n"
                                          "picture Clinic_Tool.png 8x8 ellipse\n",
                                          "scenes"));
    harness.runScene(sceneOf("Menu", {"Menu_Bg.png"}));
    // The menu's button: the clinic is built and handed over in one go.
    Director::getInstance()->replaceScene(TransitionFade::create(
        0.2f, sceneOf("Clinic", {"Clinic_Bg.png", "Clinic_Tool.png"}), Color3B::WHITE));
    EXPECT_EQ(preloader().picturesOf("Clinic"),
              (std::vector<std::string>{"Clinic_Bg.png", "Clinic_Tool.png"}));
    harness.runFor(0.5f);

    // Back to the menu: the clinic's pictures are let go with it...
    Director::getInstance()->replaceScene(sceneOf("Menu", {"Menu_Bg.png"}));
    harness.step();
    EXPECT_EQ(cache().getTextureForKey("Clinic_Tool.png"), nullptr);
    // ...and, the clinic having followed the menu before, loaded again on the
    // worker, ready before the clinic is built a second time.
    EXPECT_EQ(preloader().loading(), 2u);
    harness.step();
    Texture2D* tool = cache().getTextureForKey("Clinic_Tool.png");
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(cache().isPinned("Clinic_Tool.png"));
    EXPECT_EQ(tool->getPixelsWide(), 8);
    EXPECT_NE(cache().getTextureForKey("Clinic_Bg.png"), nullptr);
    Sprite* again = Sprite::create("Clinic_Tool.png");
    EXPECT_EQ(again->getTexture(), tool) << "the build takes the warmed picture";
}

// A scene asked for the first time: the pictures of the catalog's sections
// that name it are decoded on the worker while the change runs, those its
// build asked for already included, within a quarter of the cache's budget.
TEST_F(AssetPreloaderTest, AFirstVisitWarmsThePicturesOfItsCatalogSections) {
    tendwell::testing::Harness harness;
    ASSERT_TRUE(
        AssetCatalog::instance().loadText("# ---\n"
                                          "# Clinic.\n"
                                          "# Scenes: Clinic\n"
                                          "# ---\n"
                                          "picture Clinic_Bg.png 30x20\n"
                                          "picture Clinic_Popup.png 16x16 rounded\n"
                                          "sound Clinic_Tap.mp3\n"
                                          "picture Clinic_Huge.png 4000x4000\n",
                                          "scenes"));
    harness.runScene(sceneOf("Menu", {"Patient.png"}));
    cache().setMemoryBudget(size_t{1} << 20);
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.2f, sceneOf("Clinic", {"Clinic_Bg.png"}), Color3B::WHITE));
    // The pop-up the build did not ask for goes on its way at the frame's
    // end; the picture past the budget does not.
    EXPECT_EQ(preloader().catalogQueued(), 3u);
    EXPECT_EQ(preloader().loading(), 0u);
    harness.step();
    EXPECT_EQ(preloader().loading(), 1u);
    EXPECT_EQ(preloader().catalogQueued(), 0u);
    harness.step();
    Texture2D* popup = cache().getTextureForKey("Clinic_Popup.png");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPixelsWide(), 16);
    EXPECT_TRUE(cache().isPinned("Clinic_Popup.png"));
    EXPECT_EQ(cache().getTextureForKey("Clinic_Huge.png"), nullptr);
    // A scene no banner names has nothing to warm.
    Director::getInstance()->replaceScene(sceneOf("Unnamed", {"Patient.png"}));
    EXPECT_EQ(preloader().catalogQueued(), 0u);
    cache().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
}
}  // namespace
}  // namespace engine
