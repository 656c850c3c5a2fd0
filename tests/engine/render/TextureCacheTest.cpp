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

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSearchPaths = FileUtils::instance().getSearchPaths();
        FileUtils::instance().setSearchPaths({directory.path()});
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
        FileUtils::instance().setSearchPaths(savedSearchPaths);
        AutoreleasePool::instance().drain();
    }

    TextureCache& cache() { return TextureCache::instance(); }

    testing::ScratchDirectory directory;
    std::vector<std::string> savedSearchPaths;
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

}  // namespace
}  // namespace engine
