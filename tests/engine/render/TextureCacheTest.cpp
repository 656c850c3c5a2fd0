// One texture per picture name: files first, then the catalog's stand-ins.

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/AssetCatalog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/text/PlaceholderLabel.h"
#include "tests/engine/render/PixelTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SearchPathScope.h"
#include "tests/support/WorkerGate.h"

namespace engine {
namespace {

// Runs the texture cache against a scratch directory on the search paths and a small catalog,
// comparing what addImage hands back with what each source would give. The cache, catalog,
// autorelease pool and background worker are shared by the whole process, so the fixture empties
// the first three around its tests, and tests that defer loads put the worker's mode back. A
// texture from addImage is also held by the autorelease pool until a drain, so tests drain before
// asking what the cache drops. Deferred loads go from addImage to the worker and land through
// runCompletions or through the first draw that needs them.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetCatalog::instance().clear();
        // On_Disk.png is catalogued at 40x40 but written below as a 2x1 file, so its width alone
        // tells which source was used. Stand_In.png has no file at all, and the sound entry is a
        // known name that is no picture.
        ASSERT_TRUE(
            AssetCatalog::instance().loadText("picture Stand_In.png 20x10 rounded\n"
                                              "picture On_Disk.png 40x40\n"
                                              "picture Broken.png 6x6\n"
                                              "sound Not_A_Picture.png\n",
                                              "test catalog"));
        // A texture cached under one of these names by an earlier test would be returned without
        // looking at the files written below.
        TextureCache::instance().removeAllTextures();

        // Two different colours, so that reading pixel (1, 0) as blue also shows that the columns
        // were not swapped or smeared.
        RefPtr<Texture2D> picture = testing::makeTexture(2, 1, {testing::kRed, testing::kBlue});
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(encodePng(*picture, false, png, error)) << error;
        directory.write("On_Disk.png", std::string(png.begin(), png.end()));
        // Plain text without even a picture header, so the only size to be had for this name is
        // the catalog's 6x6.
        directory.write("Broken.png", "no picture in here");
    }
    void TearDown() override {
        // The cache gives up its references first and the drain then releases the pool's, so no
        // texture of this test lives on into the next one.
        TextureCache::instance().removeAllTextures();
        AssetCatalog::instance().clear();
        AutoreleasePool::instance().drain();
    }

    TextureCache& cache() { return TextureCache::instance(); }

    testing::ScratchDirectory directory;
    // Must stay declared after the directory: members are built in this order and this one reads
    // directory.path(). It is also destroyed first, while the directory object still exists.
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
    // 6 can only come from the catalog entry, since the file holds no size.
    EXPECT_EQ(texture->getPixelsWide(), 6);
}

TEST_F(TextureCacheTest, NamesNeitherOnDiskNorCataloguedAsPicturesGiveNull) {
    testing::LogCapture log;
    EXPECT_EQ(cache().addImage("Nowhere.png"), nullptr);
    EXPECT_EQ(cache().addImage("Not_A_Picture.png"), nullptr);
    EXPECT_EQ(cache().addImage(""), nullptr);
    EXPECT_EQ(cache().getTextureForKey("Nowhere.png"), nullptr);
    // Only the name found in neither place is recorded. The sound is known to the catalog though
    // it gives no picture, and the empty name is not noted.
    EXPECT_EQ(AssetCatalog::instance().unknownNames(), (std::vector<std::string>{"Nowhere.png"}));
}

TEST_F(TextureCacheTest, EachNameIsLoadedOnceAndKeptUntilRemoved) {
    Texture2D* first = cache().addImage("Stand_In.png");
    AutoreleasePool::instance().drain();  // only the cache holds it now
    EXPECT_EQ(cache().addImage("Stand_In.png"), first);
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), first);
    // Two further lookups have left the count at the cache's single reference: a hit adds no
    // lasting one of its own.
    EXPECT_EQ(first->getReferenceCount(), 1u);

    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), nullptr);
}

TEST_F(TextureCacheTest, LowMemoryDropsOnlyThePicturesNothingElseHolds) {
    // The RefPtr is a second reference beside the cache's, which is what marks this picture as in
    // use below.
    RefPtr<Texture2D> inUse = cache().addImage("On_Disk.png");
    cache().addImage("Stand_In.png");
    // Without this the pool would still hold Stand_In.png, and it would count as used.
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
    // Copied now because the loose pointer dangles once removeUnusedTextures has dropped the
    // picture.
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
    // The pin stands in for a holder: after the drain nothing but the cache refers to the picture,
    // so an unpinned one would go at the first scene change.
    cache().pin("Stand_In.png");
    cache().sceneChanged();  // the scene it was preloaded for has started
    EXPECT_NE(cache().getTextureForKey("Stand_In.png"), nullptr);
    // The first change used up the pin, so this one treats the picture like any other that nobody
    // holds.
    cache().sceneChanged();  // and nothing of it holds the picture
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), nullptr);
    EXPECT_EQ(cache().decodedBytes(), 0u);
}

TEST_F(TextureCacheTest, OverTheBudgetLoosePicturesGoAndHeldOnesAreLoggedOnce) {
    testing::LogCapture log;
    // The budget is 6400 + 100 = 6500 bytes: one 40x40 picture fits, two at 12800 do not.
    cache().setMemoryBudget(40 * 40 * 4 + 100);  // On_Disk's placeholder size would fit
    ASSERT_TRUE(
        AssetCatalog::instance().loadText("picture Big_1.png 40x40\n"
                                          "picture Big_2.png 40x40\n"
                                          "picture Big_3.png 40x40\n",
                                          "big pictures"));
    for (const char* name : {"Big_1.png", "Big_2.png", "Big_3.png"}) {
        cache().addImage(name);
        // The drain comes inside the loop, since a picture the pool still holds could not be
        // dropped to make room for the next.
        AutoreleasePool::instance().drain();  // loose again
    }
    EXPECT_LE(cache().decodedBytes(), cache().getMemoryBudget());
    EXPECT_NE(cache().getTextureForKey("Big_3.png"), nullptr) << "the newest is the one kept";
    // Dropping loose pictures to get back under the budget is ordinary work and logs nothing.
    EXPECT_TRUE(log.lines().empty());

    // These references keep all three pictures in use at once, so the cache has nothing it may
    // drop and has to go over the budget.
    std::vector<RefPtr<Texture2D>> scene;
    for (const char* name : {"Big_1.png", "Big_2.png", "Big_3.png"})
        scene.emplace_back(cache().addImage(name));
    EXPECT_EQ(cache().decodedBytes(), 3u * 40 * 40 * 4) << "what a scene holds stays";
    // The budget is passed with two pictures held (12800 bytes) and again with three (19200), yet
    // the line appears once. Both figures read 0.0 because a few thousand bytes round to nothing
    // in megabytes.
    EXPECT_EQ(log.count("texture cache: 0.0 MB of pictures in use, over the budget of 0.0 MB"), 1);
    // The fixture does not reset the budget, so the tiny one would otherwise stay in force for
    // later tests.
    cache().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
}

// While the worker's completions are not waited for (the window's loop),
// pictures not cached yet are decoded on the worker: the texture comes back
// at once with its size, and its pixels are those of a plain load, whether
// they land through the completion or because a draw needs them first.
class DeferredLoadTest : public TextureCacheTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    // The base SetUp has to run first: it writes the text version of Broken.png, which this one
    // replaces.
    void SetUp() override {
        TextureCacheTest::SetUp();
        // A file whose header is sound and whose pixels are not.
        RefPtr<Texture2D> picture =
            testing::makeTexture(3, 2,
                                 {testing::kRed, testing::kRed, testing::kRed, testing::kRed,
                                  testing::kRed, testing::kRed});
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(encodePng(*picture, false, png, error)) << error;
        // A PNG's signature takes 8 bytes and its header chunk 25, so 40 bytes keep the 3x2 size
        // readable and cut the file off 7 bytes into the next chunk, before any pixels.
        png.resize(40);
        directory.write("Broken.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        // The order matters: the worker finishes first so that every completion is there to run,
        // and they run before the base TearDown empties the cache. The waited mode is then
        // restored for tests that expect plain loads.
        BackgroundWorker::instance().waitForAll();
        BackgroundWorker::instance().runCompletions();
        BackgroundWorker::instance().setCompletionsWaited(true);
        TextureCacheTest::TearDown();
    }
    static std::vector<uint8_t> bytesOf(const Texture2D& texture) {
        return std::vector<uint8_t>(texture.data(), texture.data() + texture.byteSize());
    }
};

// Loads the picture plainly for reference, then again through the worker, and compares all bytes.
// The broken file has no plain reference, so it is judged by its size and by not being
// transparent.
TEST_P(DeferredLoadTest, PixelsLandAsAPlainLoadMakesThem) {
    const auto [name, neededByADraw] = GetParam();
    BackgroundWorker& worker = BackgroundWorker::instance();
    // A file unreadable beyond its header: the stand-in, at the header's size.
    const bool brokenFile = std::string(name) == "Broken.png";
    std::vector<uint8_t> plain;
    int plainWide = 0;
    if (!brokenFile) {
        RefPtr<Texture2D> loaded = cache().addImage(name);
        ASSERT_NE(loaded, nullptr);
        plain = bytesOf(*loaded);
        plainWide = loaded->getPixelsWide();
        // Otherwise the addImage below would find the plain texture and nothing would be deferred.
        cache().removeAllTextures();
    }

    worker.setCompletionsWaited(false);
    RefPtr<Texture2D> texture = cache().addImage(name);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache().deferredLoads(), 1u);
    // The texture is registered under its name before its pixels exist, so a second request shares
    // it instead of starting another load.
    EXPECT_EQ(cache().getTextureForKey(name), texture.get());
    if (neededByADraw) {
        // Lands the picture on this thread: the deferred count is back to 0 below although no
        // completion has been run.
        cache().needPixels(texture.get());
    } else {
        worker.waitForAll();
        worker.runCompletions();
    }
    EXPECT_EQ(cache().deferredLoads(), 0u);
    if (brokenFile) {
        EXPECT_EQ(texture->getPixelsWide(), 3);
        EXPECT_EQ(texture->getPixelsHigh(), 2);
        EXPECT_NE(texture->pixelAt(1, 1).a, 0);  // the stand-in, not a hole
        EXPECT_EQ(texture->getPath(), "Broken.png");
    } else {
        EXPECT_EQ(texture->getPixelsWide(), plainWide);
        EXPECT_EQ(bytesOf(*texture), plain);
    }
    // The completion after an early landing changes nothing.
    const std::vector<uint8_t> landed = bytesOf(*texture);
    // After needPixels the worker's own result may still be due. Running it here must not
    // overwrite what has already landed.
    worker.waitForAll();
    worker.runCompletions();
    EXPECT_EQ(bytesOf(*texture), landed);
}

// Three names, each landing both ways, make six runs.
INSTANTIATE_TEST_SUITE_P(FilesAndStandIns, DeferredLoadTest,
                         ::testing::Combine(::testing::Values("On_Disk.png", "Stand_In.png",
                                                              "Broken.png"),
                                            ::testing::Bool()));

TEST_F(TextureCacheTest, ADrawOfAPictureStillOnTheWorkerWaitsForItsPixels) {
    BackgroundWorker& worker = BackgroundWorker::instance();
    worker.setCompletionsWaited(false);
    RefPtr<Texture2D> texture = cache().addImage("On_Disk.png");
    ASSERT_NE(texture, nullptr);
    RefPtr<Texture2D> target = Texture2D::create(2, 1);
    Renderer renderer;
    renderer.beginTarget(target.get());
    QuadCommand quad;
    quad.texture = texture.get();
    quad.textureRect = Rect(0, 0, 2, 1);
    quad.size = Size(2, 1);
    // The identity, so texel (1, 0) falls on target pixel (1, 0).
    quad.transform = AffineTransform{1, 0, 0, 1, 0, 0};
    renderer.addQuad(quad);
    renderer.endTarget();
    // No completion has been run by this point, so the blue read below can only be there because
    // render() fetched the pixels itself.
    renderer.render();
    EXPECT_EQ(target->pixelAt(1, 0), testing::kBlue);
    // The plain fixture's TearDown leaves the worker alone, so this test finishes the outstanding
    // work and restores the mode itself.
    worker.waitForAll();
    worker.runCompletions();
    worker.setCompletionsWaited(true);
}

// A picture comes with its row coverage, worked out where it was decoded:
// its first draws already skip clear texels. A labelled stand-in works it out
// afresh, since the label is drawn after.
class CoverageOnLoadTest : public TextureCacheTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

// Works the coverage out again from the texture's present bytes and compares the live and opaque
// spans row by row. The given array must not be null and must have an entry for each row of the
// texture.
bool sameCoverage(const Texture2D& texture, const Texture2D::RowCoverage* coverage) {
    const std::vector<Texture2D::RowCoverage> expected = Texture2D::coverageOf(
        texture.data(), texture.getPixelsWide(), texture.getPixelsHigh(), texture.stride());
    for (size_t row = 0; row < expected.size(); ++row) {
        const Texture2D::RowCoverage& a = expected[row];
        const Texture2D::RowCoverage& b = coverage[row];
        if (a.liveBegin != b.liveBegin || a.liveEnd != b.liveEnd ||
            a.opaqueBegin != b.opaqueBegin || a.opaqueEnd != b.opaqueEnd)
            return false;
    }
    return true;
}

TEST_P(CoverageOnLoadTest, ThePictureKnowsItsCoverageFromTheFirstDraw) {
    const auto [name, deferred] = GetParam();
    // Optional so that the worker is held back only in the deferred runs; without a gate addImage
    // loads the picture at once.
    std::optional<testing::WorkerGate> gate;
    if (deferred)
        gate.emplace();
    RefPtr<Texture2D> texture = cache().addImage(name);
    ASSERT_NE(texture, nullptr);
    if (gate) {
        gate->open();
        BackgroundWorker::instance().runCompletions();
        ASSERT_EQ(cache().deferredLoads(), 0u);
    }
    const Texture2D::RowCoverage* coverage = texture->rowCoverage();
    ASSERT_NE(coverage, nullptr);
    EXPECT_TRUE(sameCoverage(*texture, coverage));
    EXPECT_EQ(texture->isOpaque(), std::string(name) == "On_Disk.png");
}

INSTANTIATE_TEST_SUITE_P(FilesAndStandIns, CoverageOnLoadTest,
                         ::testing::Combine(::testing::Values("On_Disk.png", "Stand_In.png"),
                                            ::testing::Bool()));

TEST_F(TextureCacheTest, ALabelledStandInWorksItsCoverageOutAfresh) {
    // The switch is global, so it is turned off again right after the load, before any check can
    // end the test early.
    PlaceholderLabel::setEnabled(true);
    RefPtr<Texture2D> texture = cache().addImage("Stand_In.png");
    PlaceholderLabel::setEnabled(false);
    ASSERT_NE(texture, nullptr);
    // Spans worked out before the label was drawn could miss its pixels, so none are handed over
    // with the texture. The second request, with the pixels unchanged, works them out.
    EXPECT_EQ(texture->rowCoverage(), nullptr);  // the first ask of its pixels
    const Texture2D::RowCoverage* coverage = texture->rowCoverage();
    ASSERT_NE(coverage, nullptr);
    EXPECT_TRUE(sameCoverage(*texture, coverage));
}

// A snapshot taken while a scene is built does not stall the frame for a
// picture still on the worker: its draws wait in the renderer and run once
// the picture has landed.
TEST_F(TextureCacheTest, ASnapshotWaitsForAPictureOnTheWorkerInsteadOfDecodingIt) {
    // Built in place so that the gate is closed before addImage; the picture then cannot land
    // until open() below.
    std::optional<testing::WorkerGate> gate(std::in_place);
    RefPtr<Texture2D> picture = cache().addImage("On_Disk.png");
    ASSERT_NE(picture, nullptr);
    RefPtr<Texture2D> snapshot = Texture2D::create(2, 1);
    Renderer renderer;
    // Unlike beginTarget, this lets the draws that follow be put off while a picture they use is
    // still on the worker.
    renderer.beginTargetWhenReady(snapshot.get());
    renderer.addQuad(testing::quadOf(picture.get(), AffineTransform{}));
    renderer.endTarget();
    renderer.render();
    EXPECT_EQ(cache().deferredLoads(), 1u);  // not decoded on this thread
    EXPECT_EQ(snapshot->pixelAt(1, 0), Color4B{});
    // A second render with the gate still closed shows that the waiting draws are neither run nor
    // thrown away by a frame passing.
    renderer.render();
    EXPECT_EQ(snapshot->pixelAt(1, 0), Color4B{});  // still waiting

    gate->open();
    BackgroundWorker::instance().runCompletions();
    ASSERT_EQ(cache().deferredLoads(), 0u);
    // Nothing has been queued again: this runs the draw kept since before the first render.
    renderer.render();
    EXPECT_EQ(snapshot->pixelAt(0, 0), testing::kRed);
    EXPECT_EQ(snapshot->pixelAt(1, 0), testing::kBlue);
}

// Whatever reads the waiting snapshot or draws into it through the renderer,
// in the same frame or a later one, runs the waiting draws first, their
// picture decoded there and then.
enum class Reader { DrawOfIt, DrawIntoIt, CustomCommand };

class WaitingSnapshotTest : public TextureCacheTest,
                            public ::testing::WithParamInterface<std::tuple<Reader, bool>> {};

// Leaves a snapshot waiting for its picture, then reaches it by one of three routes and checks
// that its own draws were run before the reader's.
TEST_P(WaitingSnapshotTest, WhatReadsItFindsItsPixels) {
    const auto [reader, sameFrame] = GetParam();
    // The body never opens the gate, so the picture can only arrive by being decoded on this
    // thread.
    testing::WorkerGate gate;
    RefPtr<Texture2D> picture = cache().addImage("On_Disk.png");
    ASSERT_NE(picture, nullptr);
    RefPtr<Texture2D> snapshot = Texture2D::create(2, 1);
    RefPtr<Texture2D> copy = Texture2D::create(2, 1);
    RefPtr<Texture2D> green = testing::makeTexture(1, 1, {testing::kGreen});
    Renderer renderer;
    renderer.beginTargetWhenReady(snapshot.get());
    renderer.addQuad(testing::quadOf(picture.get(), AffineTransform{}));
    renderer.endTarget();
    // The extra render puts the reader one frame after the waiting draws; without it both are
    // queued for the same render.
    if (!sameFrame)
        renderer.render();
    Color4B seen;
    switch (reader) {
        case Reader::DrawOfIt:
            renderer.beginTarget(copy.get());
            renderer.addQuad(testing::quadOf(snapshot.get(), AffineTransform{}));
            renderer.endTarget();
            break;
        case Reader::DrawIntoIt:  // over the first pixel: it must land last
            // Green covers pixel 0 only. If the waiting picture were drawn afterwards, its red
            // would replace the green there.
            renderer.beginTarget(snapshot.get());
            renderer.addQuad(testing::quadOf(green.get(), AffineTransform{}));
            renderer.endTarget();
            break;
        case Reader::CustomCommand:
            // Runs inside the render() below, not here, so the captured references must outlive
            // that call.
            renderer.addCustom([&](Texture2D&) { seen = snapshot->pixelAt(1, 0); });
            break;
    }
    renderer.render();
    // The load is settled although the gate is still closed, so the reader forced it.
    EXPECT_EQ(cache().deferredLoads(), 0u);
    switch (reader) {
        case Reader::DrawOfIt:
            EXPECT_EQ(copy->pixelAt(1, 0), testing::kBlue);
            break;
        case Reader::DrawIntoIt:
            EXPECT_EQ(snapshot->pixelAt(0, 0), testing::kGreen);
            // Blue beside the green shows that the waiting picture was drawn and not simply
            // dropped in favour of the later draw.
            EXPECT_EQ(snapshot->pixelAt(1, 0), testing::kBlue);
            break;
        case Reader::CustomCommand:
            EXPECT_EQ(seen, testing::kBlue);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, WaitingSnapshotTest,
                         ::testing::Combine(::testing::Values(Reader::DrawOfIt, Reader::DrawIntoIt,
                                                              Reader::CustomCommand),
                                            ::testing::Bool()));

// A scene left before its pictures landed: what nobody holds goes with it,
// and its landing later changes nothing.
TEST_F(TextureCacheTest, APictureStillOnTheWorkerThatNobodyHoldsIsLetGo) {
    std::optional<testing::WorkerGate> gate(std::in_place);
    // No RefPtr is kept, so after the drain only the cache refers to this texture.
    ASSERT_NE(cache().addImage("On_Disk.png"), nullptr);
    RefPtr<Texture2D> held = cache().addImage("Stand_In.png");
    AutoreleasePool::instance().drain();
    EXPECT_EQ(cache().deferredLoads(), 2u);
    // The picture counts with its full 2 x 1 x 4 = 8 bytes although its pixels have not landed
    // yet.
    EXPECT_EQ(cache().removeUnusedTextures(), size_t{2 * 1 * 4});
    EXPECT_EQ(cache().getTextureForKey("On_Disk.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("Stand_In.png"), held.get());
    EXPECT_EQ(cache().deferredLoads(), 1u);
    gate->open();
    // The worker's result for the dropped On_Disk.png may come in here too and must find nothing
    // to land in.
    BackgroundWorker::instance().runCompletions();
    EXPECT_EQ(cache().deferredLoads(), 0u);
    EXPECT_NE(held->pixelAt(10, 5).a, 0);
    // With the gate gone the next load is a plain one, so its pixels can be read straight away
    // without running completions.
    gate.reset();
    Texture2D* again = cache().addImage("On_Disk.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pixelAt(1, 0), testing::kBlue);
}

// A texture awaiting its pixels reads as transparent, and takes over bytes
// of its own size only.
TEST(AwaitingTextureTest, IsTransparentUntilItAdoptsPixelsOfItsSize) {
    RefPtr<Texture2D> texture = Texture2D::createAwaitingPixels(2, 1);
    // The size is known from the start, 2 x 1 x 4 = 8 bytes, even before there are pixels.
    EXPECT_EQ(texture->byteSize(), 8u);
    EXPECT_EQ(texture->pixelAt(1, 0), Color4B{});
    EXPECT_FALSE(texture->isOpaque());
    const uint64_t generation = texture->getGeneration();
    // Four bytes for an eight-byte texture are refused, and the unchanged generation shows that
    // the refusal left the texture as it was.
    EXPECT_FALSE(texture->adoptPixels(std::vector<uint8_t>(4, 255)));
    EXPECT_EQ(texture->getGeneration(), generation);
    EXPECT_TRUE(texture->adoptPixels({255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_GT(texture->getGeneration(), generation);
    EXPECT_EQ(texture->pixelAt(1, 0), testing::kBlue);
    // The same question gave false above, so the answer follows the adopted bytes and is not kept
    // from the waiting state.
    EXPECT_TRUE(texture->isOpaque());
    AutoreleasePool::instance().drain();
}

// Whether a name can be found is settled before anything is deferred, so an unknown one gives null
// at once instead of a texture whose pixels would never come.
TEST_F(TextureCacheTest, NamesInNeitherPlaceAreNotDeferred) {
    BackgroundWorker::instance().setCompletionsWaited(false);
    EXPECT_EQ(cache().addImage("Nowhere.png"), nullptr);
    EXPECT_EQ(cache().deferredLoads(), 0u);
    BackgroundWorker::instance().setCompletionsWaited(true);
}
}  // namespace
}  // namespace engine
