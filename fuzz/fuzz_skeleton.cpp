// Feeds arbitrary bytes to the atlas reader and to the skeleton JSON reader,
// then poses, measures and draws whatever skeleton the reader accepts, so
// that indices taken from the file are exercised as well as the parsing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace {

// Regions for the attachment names fuzzed files are most likely to use.
constexpr const char* kAtlas =
    "page.png\nsize: 64,64\n"
    "a\nbounds: 0, 0, 16, 16\n"
    "b\nbounds: 16, 0, 16, 32\nrotate: 90\n"
    "m\nbounds: 0, 32, 30, 20\noffsets: 1, 2, 32, 24\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    static engine::RefPtr<engine::Texture2D> page(engine::Texture2D::create(64, 64));
    static const auto atlas = engine::AtlasReader::read(
        kAtlas, "fuzz.atlas", [](const std::string&) { return page.get(); });

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::AtlasReader::read(text, "input.atlas", [](const std::string&) { return page.get(); });

    const auto skeletonData = engine::SkeletonJsonReader::read(text, "input.json", atlas, 1);
    engine::Skeleton skeleton(skeletonData);
    engine::Renderer renderer;
    renderer.setFrameSize(16, 16);
    engine::SkeletonDrawer drawer;
    for (const engine::AnimationClip& animation : skeletonData->getAnimations()) {
        for (const float time : {0.0f, animation.getDuration() / 2, animation.getDuration() + 1}) {
            animation.apply(skeleton, time, true);
            skeleton.updateWorldTransform();
            skeleton.computeBounds();
            drawer.draw(skeleton, renderer, engine::AffineTransform::identity(), engine::Color4F{});
        }
        animation.setToSetupPose(skeleton);
    }
    renderer.render();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
