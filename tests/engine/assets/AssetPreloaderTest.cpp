// Warming the texture cache for a scene before it is built: what a scene
// needs is learned from its first build, then decoded on the worker.

#include "engine/assets/AssetPreloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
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
    EXPECT_EQ(preloader().recordBuild("Treatment",
                                      [] {
                                          buildTreatment();
                                          return nullptr;
                                      }),
              nullptr);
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

}  // namespace
}  // namespace engine
