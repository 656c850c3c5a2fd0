#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/scene/EmbeddedImage.h"
#include "engine/scene/ParticleSystem.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testing::AssetDirectory;
using testing::base64Encode;
using testing::deflateBytes;
using testing::plistDocument;
using testing::pngBytes;
using testing::realEntry;
using testing::stringEntry;
using testing::Wrapping;

// The tests step update() by hand with this fixed time, so 60 calls make one second.
constexpr float kFrame = 1.0f / 60;

// A 2 x 1 picture: red, then half-transparent blue.
const std::vector<Color4B> kTwoPixels = {Color4B{255, 0, 0, 255}, Color4B{0, 0, 128, 128}};

/// The keys a designer tool writes for a small gravity effect.
std::string designerEntries() {
    return realEntry("emitterType", 0) + realEntry("maxParticles", 40) +
           realEntry("particleLifespan", 0.8) + realEntry("particleLifespanVariance", 0.2) +
           realEntry("duration", 0.5) + realEntry("angle", 90) + realEntry("angleVariance", 30) +
           realEntry("speed", 120) + realEntry("speedVariance", 10) + realEntry("gravityx", 5) +
           realEntry("gravityy", -200) + realEntry("radialAcceleration", 3) +
           realEntry("radialAccelVariance", 1) + realEntry("tangentialAcceleration", -4) +
           realEntry("tangentialAccelVariance", 2) + realEntry("startParticleSize", 24) +
           realEntry("startParticleSizeVariance", 6) + realEntry("finishParticleSize", -1) +
           realEntry("rotationStart", 10) + realEntry("rotationEnd", 350) +
           realEntry("startColorRed", 1) + realEntry("startColorGreen", 0.5) +
           realEntry("startColorBlue", 0.25) + realEntry("startColorAlpha", 1) +
           realEntry("startColorVarianceRed", 0.1) + realEntry("finishColorRed", 0.2) +
           realEntry("finishColorGreen", 0.3) + realEntry("finishColorBlue", 0.4) +
           realEntry("finishColorAlpha", 0) + realEntry("sourcePositionx", 160) +
           realEntry("sourcePositiony", 240) + realEntry("sourcePositionVariancex", 7) +
           realEntry("sourcePositionVariancey", 3) + realEntry("blendFuncSource", 770) +
           realEntry("blendFuncDestination", 1) + stringEntry("textureFileName", "spark.png");
}

// The harness is declared before the asset directory, so it is built first and outlives it. Each
// test gets a new pair of them.
class ParticleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both names are in the catalog but no test writes the files, so create() has to fall back
        // to the ring or the burst.
        AssetCatalog::instance().loadText(
            "particle Ring_Test.plist ring\nparticle Burst_Test.plist burst\n", "test catalog");
    }

    /// The first log line about `name`, or "".
    std::string lineAbout(const std::string& name) const {
        // Searching backwards from position 0 can match only at the start of the line, so a file
        // name that turns up later in some other message does not count.
        for (const std::string& line : harness.logLines()) {
            if (line.rfind(name + ": ", 0) == 0)
                return line;
        }
        return "";
    }

    tendwell::testing::Harness harness;
    AssetDirectory assets;
};

TEST_F(ParticleFileTest, ReadsTheDesignerKeys) {
    const std::string png = base64Encode(deflateBytes(pngBytes(2, 1, kTwoPixels), Wrapping::Gzip));
    assets.write("Sparks.plist",
                 plistDocument(designerEntries() + stringEntry("textureImageData", png)));
    ParticleSystem* system = ParticleSystem::create("Sparks.plist");
    const ParticleConfig& c = system->getConfig();

    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.life, 0.8f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    // The file has no emission rate; it is derived as maxParticles / particleLifespan = 40 / 0.8 =
    // 50 per second.
    EXPECT_FLOAT_EQ(c.emissionRate, 50.0f) << "a full set of particles per lifespan";
    EXPECT_FLOAT_EQ(c.angleVar, 30);
    EXPECT_EQ(c.gravity, Vec2(5, -200));
    EXPECT_FLOAT_EQ(c.radialAccelVar, 1);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -4);
    EXPECT_FLOAT_EQ(c.tangentialAccelVar, 2);
    // The finish size of -1 in the file is a marker, not a size: particles end as large as they
    // started.
    EXPECT_FLOAT_EQ(c.endSize, ParticleConfig::kStartSizeEqualToEndSize);
    EXPECT_FLOAT_EQ(c.endSpin, 350);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(c.startColorVar.r, 0.1f);
    EXPECT_EQ(c.endColor, (Color4F{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_EQ(c.posVar, Vec2(7, 3));
    // The factors 770 and 1 in the file must arrive as this pair.
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240)) << "the designer's emitter position";
    EXPECT_TRUE(system->isActive());
    // The file also names spark.png, which does not exist here; with embedded data at hand that
    // must not be reported as a missing asset.
    EXPECT_TRUE(harness.unknownAssets().empty()) << "the embedded picture needs no lookup";
}

TEST_F(ParticleFileTest, ReadsARadiusEmitter) {
    // Particles travel from the maximum radius to the minimum one, so maxRadius fills startRadius
    // and minRadius fills endRadius.
    assets.write(
        "Swirl.plist",
        plistDocument(realEntry("emitterType", 1) + realEntry("maxParticles", 10) +
                      realEntry("particleLifespan", 2) + realEntry("maxRadius", 40) +
                      realEntry("maxRadiusVariance", 2) + realEntry("minRadius", 5) +
                      realEntry("rotatePerSecond", 90) + realEntry("rotatePerSecondVariance", 15)));
    const ParticleConfig& c = ParticleSystem::create("Swirl.plist")->getConfig();
    EXPECT_EQ(c.mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(c.startRadius, 40);
    EXPECT_FLOAT_EQ(c.startRadiusVar, 2);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 15);
    EXPECT_FLOAT_EQ(c.duration, ParticleConfig::kDurationInfinity) << "no duration: endless";
}

// When compressed is false the PNG bytes go straight into base64 and wrapping is ignored, as in
// the "plain" case.
struct EmbeddedCase {
    const char* name;
    Wrapping wrapping;
    bool compressed;
};

class EmbeddedTextureTest : public ParticleFileTest,
                            public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedTextureTest, DecodesTheEmbeddedPicture) {
    std::vector<uint8_t> data = pngBytes(2, 1, kTwoPixels);
    if (GetParam().compressed)
        data = deflateBytes(data, GetParam().wrapping);
    std::string base64 = base64Encode(data);
    // Breaking the text in the middle proves that whitespace is dropped before the bytes are
    // decoded.
    base64.insert(base64.size() / 2, "\n\t ");  // tools wrap long lines
    assets.write("Embedded.plist",
                 plistDocument(designerEntries() + stringEntry("textureImageData", base64)));

    Texture2D* texture = ParticleSystem::create("Embedded.plist")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(texture->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    // Premultiplying can change the colour of a half-transparent pixel but not its alpha, so only
    // the alpha is compared.
    EXPECT_EQ(texture->pixelAt(1, 0).a, 128);
    // Tolerated whitespace and every one of the encodings must load without a complaint.
    EXPECT_EQ(lineAbout("Embedded.plist"), "");
}

INSTANTIATE_TEST_SUITE_P(Encodings, EmbeddedTextureTest,
                         ::testing::Values(EmbeddedCase{"gzip", Wrapping::Gzip, true},
                                           EmbeddedCase{"zlib", Wrapping::Zlib, true},
                                           EmbeddedCase{"plain", Wrapping::Gzip, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ParticleFileTest, PictureFileBesideTheListWinsOverEmbeddedData) {
    // The file is 4 pixels wide and the embedded picture 2, so the width alone tells which one was
    // used.
    assets.write("spark.png", pngBytes(4, 4, std::vector<Color4B>(16, Color4B{0, 255, 0, 255})));
    const std::string embedded = base64Encode(pngBytes(2, 1, kTwoPixels));
    // The second name is an absolute path from another machine; the picture is still found by its
    // last part, spark.png, in the asset directory. Both rounds rewrite the same plist, so the
    // second relies on changed files being read again.
    for (const char* stored : {"spark.png", "/Users/designer/Desktop/spark.png"}) {
        assets.write("Named.plist",
                     plistDocument(realEntry("maxParticles", 5) + realEntry("particleLifespan", 1) +
                                   stringEntry("textureFileName", stored) +
                                   stringEntry("textureImageData", embedded)));
        Texture2D* texture = ParticleSystem::create("Named.plist")->getTexture();
        ASSERT_NE(texture, nullptr) << stored;
        EXPECT_EQ(texture->getPixelsWide(), 4) << stored;
    }
}

TEST_F(ParticleFileTest, WithoutAnyPictureParticlesAreDrawnAsDots) {
    assets.write("Bare.plist",
                 plistDocument(realEntry("maxParticles", 5) + realEntry("particleLifespan", 1) +
                               stringEntry("textureFileName", "absent.png")));
    // A picture that cannot be found is not an error in the file: the system still runs, has no
    // texture, and logs nothing under the file's name.
    ParticleSystem* system = ParticleSystem::create("Bare.plist");
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(lineAbout("Bare.plist"), "");
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct MalformedCase {
    const char* label;
    std::string content;
    const char* problem;  // what the log line must say
};

// A long run of zeros packs very small yet inflates to 1024 bytes past the allowed size, so only a
// limit on the output can catch it.
std::string gzipBombData() {
    const std::vector<uint8_t> zeros(kMaxEmbeddedImageBytes + 1024, 0);
    return base64Encode(deflateBytes(zeros, Wrapping::Gzip));
}

std::vector<MalformedCase> malformedCases() {
    // The smallest set of entries that loads. A case that appends to it has just one fault, so the
    // logged problem cannot stem from a missing key.
    const std::string base = realEntry("maxParticles", 5) + realEntry("particleLifespan", 1);
    // The embedded cases fail at successive stages: decoding base64, inflating, then recognising a
    // PNG. The truncated one keeps 24 characters, a multiple of four that decodes to 18 whole
    // bytes, so the base64 step succeeds and the inflater has to notice the early end.
    return {
        {"NotXml", "maxParticles = 5", "not XML"},
        {"NoDictionary", "<plist><array/></plist>", "no <plist><dict>"},
        {"NoMaxParticles", plistDocument(realEntry("particleLifespan", 1)), "missing maxParticles"},
        {"NegativeLifespan",
         plistDocument(realEntry("maxParticles", 5) + realEntry("particleLifespan", -1)),
         "particleLifespan is negative"},
        {"UnknownEmitter", plistDocument(base + realEntry("emitterType", 3)),
         "emitterType: unknown type"},
        {"BadNumber", plistDocument(base + "<key>angle</key><real>north</real>"),
         "angle: not a number"},
        {"KeyWithoutValue", plistDocument(base + "<key>speed</key>"), "speed has no value"},
        {"UnknownBlendFactor", plistDocument(base + realEntry("blendFuncSource", 12345)),
         "blendFuncSource: unknown blend factor"},
        {"HugeValue", plistDocument(base + realEntry("speed", 1e12)), "speed: out of range"},
        {"EmbeddedNotBase64", plistDocument(base + stringEntry("textureImageData", "#!?")),
         "not base64"},
        {"EmbeddedNotPng", plistDocument(base + stringEntry("textureImageData", "aGVsbG8=")),
         "not a PNG"},
        {"EmbeddedTruncated",
         plistDocument(base + stringEntry("textureImageData",
                                          base64Encode(deflateBytes(pngBytes(2, 1, kTwoPixels),
                                                                    Wrapping::Gzip))
                                              .substr(0, 24))),
         "truncated"},
        {"EmbeddedBomb", plistDocument(base + stringEntry("textureImageData", gzipBombData())),
         "inflates past"},
    };
}

class MalformedFileTest : public ParticleFileTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFileTest, LogsWhatIsWrongAndShowsThePlaceholder) {
    AssetCatalog::instance().loadText("particle Broken.plist ring\n", "test catalog");
    assets.write("Broken.plist", GetParam().content);
    ParticleSystem* system = ParticleSystem::create("Broken.plist");

    const std::string line = lineAbout("Broken.plist");
    // Only the telling part of the message is looked for, which leaves the rest of the wording
    // free to change.
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << "logged: " << line;
    // The catalog's ring stand-in: an endless radius emitter.
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getConfig().mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(system->getDuration(), ParticleConfig::kDurationInfinity);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileTest, ::testing::ValuesIn(malformedCases()),
                         [](const auto& test) { return std::string(test.param.label); });

// A scene puts a ring hint on each of its targets: the file is read once.
constexpr int kRingHints = 36;

TEST_F(ParticleFileTest, SystemsOfOneFileShareOneReadingUntilTheFileChanges) {
    assets.write(
        "Shared.plist",
        plistDocument(designerEntries() +
                      stringEntry("textureImageData", base64Encode(pngBytes(2, 1, kTwoPixels)))));
    Texture2D* first = ParticleSystem::create("Shared.plist")->getTexture();
    ASSERT_NE(first, nullptr);
    // Starts at 1 because the system above is the first of the 36. Equal pointers show that the
    // texture is shared, not decoded again for each system.
    for (int i = 1; i < kRingHints; ++i) {
        EXPECT_EQ(ParticleSystem::create("Shared.plist")->getTexture(), first);
    }

    // The new content has no picture and another particle count, so a stale reading would show up
    // in both checks below.
    assets.write("Shared.plist",
                 plistDocument(realEntry("maxParticles", 3) + realEntry("particleLifespan", 2)));
    ParticleSystem* changed = ParticleSystem::create("Shared.plist");
    EXPECT_EQ(changed->getTotalParticles(), 3);
    EXPECT_EQ(changed->getTexture(), nullptr);
}

// A failed reading has to be remembered like a good one. Otherwise each of the 36 systems would
// inflate the oversized data again and log its own line.
TEST_F(ParticleFileTest, ABadFileIsDecodedAndComplainedAboutOnce) {
    AssetCatalog::instance().loadText("particle Bomb.plist ring\n", "test catalog");
    assets.write("Bomb.plist",
                 plistDocument(realEntry("maxParticles", 5) + realEntry("particleLifespan", 1) +
                               stringEntry("textureImageData", gzipBombData())));
    for (int i = 0; i < kRingHints; ++i) {
        ParticleSystem* system = ParticleSystem::create("Bomb.plist");
        EXPECT_EQ(system->getConfig().mode, EmitterMode::Radius) << "the ring stand-in";
    }
    // Counts lines by the same start-of-line rule as lineAbout(), which would return only the
    // first.
    const auto complaints =
        std::count_if(harness.logLines().begin(), harness.logLines().end(),
                      [](const std::string& line) { return line.rfind("Bomb.plist: ", 0) == 0; });
    EXPECT_EQ(complaints, 1);
}

TEST_F(ParticleFileTest, MalformedFileOutsideTheCatalogShowsABurst) {
    assets.write("Stray.plist", "garbage");
    ParticleSystem* system = ParticleSystem::create("Stray.plist");
    EXPECT_NE(lineAbout("Stray.plist"), "");
    EXPECT_TRUE(system->isActive());
    EXPECT_NE(system->getDuration(), ParticleConfig::kDurationInfinity);
}

TEST_F(ParticleFileTest, MissingRingFileGivesAnEndlessRingOfRadiusForty) {
    ParticleSystem* system = ParticleSystem::create("Ring_Test.plist");
    system->setPosition(100, 100);
    // 180 steps are three seconds, enough to show that the ring keeps going and that particles
    // hold their distance while they circle.
    for (int i = 0; i < 180; ++i)
        system->update(kFrame);

    EXPECT_TRUE(system->isActive());
    // Without this the loop below would pass on an empty system.
    ASSERT_GT(system->getParticleCount(), 10u);
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        EXPECT_NEAR(system->getParticleWorldPosition(i).distance(Vec2(100, 100)), 40, 1.0f);
    }
    // A name the catalog lists counts as known even though its file is absent.
    EXPECT_TRUE(harness.unknownAssets().empty());
}

TEST_F(ParticleFileTest, MissingBurstFileGivesAShortBurstThatEnds) {
    ParticleSystem* system = ParticleSystem::create("Burst_Test.plist");
    size_t most = 0;
    // 18 steps are 0.3 seconds. The peak is tracked instead of the final count, because early
    // particles may already have died by the end of the window.
    for (int i = 0; i < 18; ++i) {
        system->update(kFrame);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_GE(most, 25u);
    EXPECT_LE(most, 30u);
    // Another second, 1.3 in all, must be enough for emission to stop and the last particle to
    // die.
    for (int i = 0; i < 60; ++i)
        system->update(kFrame);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleFileTest, UnknownNameGivesAnInactiveEmptySystem) {
    ParticleSystem* system = ParticleSystem::create("Nowhere.plist");
    for (int i = 0; i < 30; ++i)
        system->update(kFrame);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(harness.unknownAssets(), std::vector<std::string>{"Nowhere.plist"});
}

}  // namespace
}  // namespace engine
