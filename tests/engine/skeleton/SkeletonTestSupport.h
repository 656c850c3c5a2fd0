#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchDirectory.h"

namespace engine::testing {

/// Two bones and two attachments, small enough to check by hand:
/// - "root" at the origin; "arm" at (0, 10), turned 90 degrees (pointing up);
/// - slot "body" on root: a 20 x 10 region "red" centred at (0, 5);
/// - slot "arm" on arm: an unweighted mesh over the region "blue", 10 long
///   and 4 wide along the bone, so x in [-2, 2], y in [10, 20] when set up.
/// Animations: "raise" turns the arm by -90 over 1 s (linear); "fade" keys
/// the arm slot's alpha to 0.5 for 0.5 s.
inline const char* kTwoBoneJson = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "y": 10, "rotation": 90, "length": 10 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "arm", "bone": "arm", "attachment": "armMesh" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "body": { "body": { "path": "red", "y": 5, "width": 20, "height": 10 } },
    "arm": { "armMesh": { "type": "mesh", "path": "blue",
      "uvs": [ 0, 1, 1, 1, 1, 0, 0, 0 ],
      "triangles": [ 0, 1, 2, 2, 3, 0 ],
      "vertices": [ 0, -2, 10, -2, 10, 2, 0, 2 ], "hull": 4 } }
  } } ],
  "animations": {
    "raise": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": -90 } ] } } },
    "fade": { "slots": { "arm": { "color": [ { "time": 0, "color": "ffffff80" }, { "time": 0.5, "color": "ffffff80" } ] } } }
  }
})";

/// One page of two 8 x 8 regions: "red" on the left, "blue" on the right.
inline const char* kTwoColorAtlas = R"(
parts.png
size: 16,8
format: RGBA8888
filter: Nearest,Nearest
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
blue
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

/// Names table cases after their `label`, made fit for a test name.
struct LabelName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
        std::string name = param.param.label;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    }
};

/// Writes a PNG of `width` x `height` whose columns up to `split` are `left`
/// and the rest `right` (opaque colours).
inline void writeSplitPng(const ScratchDirectory& dir, const std::string& name, int width,
                          int height, int split, Color4B left, Color4B right) {
    RefPtr<Texture2D> texture(Texture2D::create(width, height));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x)
            texture->setPixel(x, row, x < split ? left : right);
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(encodePng(*texture, false, png, error)) << error;
    dir.write(name, std::string(png.begin(), png.end()));
}

/// A scratch asset folder on the search paths, with a clean skeleton cache
/// and texture cache around each test.
class SkeletonFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedPaths = FileUtils::instance().getSearchPaths();
        FileUtils::instance().setSearchPaths({files.path()});
        SkeletonDataCache::instance().clear();
        TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        SkeletonDataCache::instance().clear();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setSearchPaths(_savedPaths);
        Director::reset();
        AutoreleasePool::instance().drain();
    }

    /// The two-bone skeleton as "NAME.json" with "NAME.atlas" and its page.
    void writeTwoBoneSkeleton(const std::string& name) {
        files.write(name + ".json", kTwoBoneJson);
        files.write(name + ".atlas", kTwoColorAtlas);
        writeSplitPng(files, "parts.png", 16, 8, 8, Color4B{255, 0, 0, 255},
                      Color4B{0, 0, 255, 255});
    }

    ScratchDirectory files;
    LogCapture log;

private:
    std::vector<std::string> _savedPaths;
};

}  // namespace engine::testing
