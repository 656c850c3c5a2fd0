// One texture per picture name: files first, then the catalog's stand-ins.

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SearchPathScope.h"

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetCatalog::instance().clear();
        ASSERT_TRUE(
            AssetCatalog::instance().loadText("picture Stand_In.png 20x10 rounded\n"
                                              "picture On_Disk.png 40x40\n"
                                              "picture Broken.png 6x6\n"
                                              "sound Not_A_Picture.png\n",
                                              "test catalog"));
        TextureCache::instance().removeAllTextures();

        RefPtr<Texture2D> picture = testing::makeTexture(2, 1, {testing::kRed, testing::kBlue});
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(encodePng(*picture, false, png, error)) << error;
        directory.write("On_Disk.png", std::string(png.begin(), png.end()));
        directory.write("Broken.png", "no picture in here");
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        AssetCatalog::instance().clear();
        AutoreleasePool::instance().drain();
    }

    TextureCache& cache() { return TextureCache::instance(); }

    testing::ScratchDirectory directory;
    testing::SearchPathScope searchPaths{{directory.path()}};
};

TEST_F(TextureCacheTest, FileOnTheSearchPathsWinsOverTheCatalog) {
    Texture2D* texture = cache().addImage("On_Disk.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);  // the file's size, not the catalog's
    EXPECT_EQ(texture->pixelAt(1, 0), testing::kBlue);
}

TEST_F(TextureCacheTest, CatalogNameWithoutFileGetsItsPlaceholder) {
    Texture2D* texture = cache().addImage("Stand_In.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 20);
    EXPECT_EQ(texture->getPixelsHigh(), 10);
    EXPECT_EQ(texture->pixelAt(0, 0).a, 0);  // rounded: transparent corner
    EXPECT_EQ(texture->pixelAt(10, 5).a, 255);
}

TEST_F(TextureCacheTest, UnreadableFileFallsBackToThePlaceholder) {
    Texture2D* texture = cache().addImage("Broken.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
}

TEST_F(TextureCacheTest, NamesNeitherOnDiskNorCataloguedAsPicturesGiveNull) {
    testing::LogCapture log;
    EXPECT_EQ(cache().addImage("Nowhere.png"), nullptr);
    EXPECT_EQ(cache().addImage("Not_A_Picture.png"), nullptr);
    EXPECT_EQ(cache().addImage(""), nullptr);
    EXPECT_EQ(cache().getTextureForKey("Nowhere.png"), nullptr);
    EXPECT_EQ(AssetCatalog::instance().unknownNames(), (std::vector<std::string>{"Nowhere.png"}));
}

TEST_F(TextureCacheTest, EachNameIsLoadedOnceAndKeptUntilRemoved) {
    Texture2D* first = cache().addImage("Stand_In.png");
    AutoreleasePool::instance().drain();  // only the cache holds it now
    EXPECT_EQ(cache().addImage("Stand_In.png"), first);
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);

    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), nullptr);
}

TEST_F(TextureCacheTest, LowMemoryDropsOnlyThePicturesNothingElseHolds) {
    RefPtr<Texture2D> inUse = cache().addImage("On_Disk.png");
    cache().addImage("Stand_In.png");
    AutoreleasePool::instance().drain();

    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), nullptr);
    // The picture a sprite still shows stays shared rather than loaded twice.
    EXPECT_EQ(cache().getTextureForKey("On_Disk.png"), inUse.get());
    EXPECT_EQ(cache().addImage("On_Disk.png"), inUse.get());
}

// --- letting pictures go --------------------------------------------------------

TEST_F(TextureCacheTest, APictureNobodyHoldsIsDroppedAndReloadedTheSame) {
    RefPtr<Texture2D> held(cache().addImage("Stand_In.png"));
    Texture2D* loose = cache().addImage("On_Disk.png");
    const Color4B onDisk = loose->pixelAt(1, 0);
    AutoreleasePool::instance().drain();

    EXPECT_EQ(cache().removeUnusedTextures(), 2u * 1u * 4u);  // On_Disk.png's 2 x 1 texels
    EXPECT_EQ(cache().getTextureForKey("On_Disk.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), held.get()) << "still held: kept";

    Texture2D* again = cache().addImage("On_Disk.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 2);
    EXPECT_EQ(again->pixelAt(1, 0), onDisk);
    EXPECT_EQ(cache().decodedBytes(), held->byteSize() + again->byteSize());
}

TEST_F(TextureCacheTest, PinnedPicturesOutliveOneSceneChange) {
    cache().addImage("Stand_In.png");
    AutoreleasePool::instance().drain();
    cache().pin("Stand_In.png");
    cache().sceneChanged();  // the scene it was preloaded for has started
    EXPECT_NE(cache().getTextureForKey("Stand_In.png"), nullptr);
    cache().sceneChanged();  // and nothing of it holds the picture
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), nullptr);
    EXPECT_EQ(cache().decodedBytes(), 0u);
}

TEST_F(TextureCacheTest, OverTheBudgetLoosePicturesGoAndHeldOnesAreLoggedOnce) {
    testing::LogCapture log;
    cache().setMemoryBudget(40 * 40 * 4 + 100);  // On_Disk's placeholder size would fit
    ASSERT_TRUE(
        AssetCatalog::instance().loadText("picture Big_1.png 40x40\n"
                                          "picture Big_2.png 40x40\n"
                                          "picture Big_3.png 40x40\n",
                                          "big pictures"));
    for (const char* name : {"Big_1.png", "Big_2.png", "Big_3.png"}) {
        cache().addImage(name);
        AutoreleasePool::instance().drain();  // loose again
    }
    EXPECT_LE(cache().decodedBytes(), cache().getMemoryBudget());
    EXPECT_NE(cache().getTextureForKey("Big_3.png"), nullptr) << "the newest is the one kept";
    EXPECT_TRUE(log.lines().empty());

    std::vector<RefPtr<Texture2D>> scene;
    for (const char* name : {"Big_1.png", "Big_2.png", "Big_3.png"})
        scene.emplace_back(cache().addImage(name));
    EXPECT_EQ(cache().decodedBytes(), 3u * 40 * 40 * 4) << "what a scene holds stays";
    EXPECT_EQ(log.count("texture cache: 0.0 MB of pictures in use, over the budget of 0.0 MB"), 1);
    cache().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
}

}  // namespace
}  // namespace engine
