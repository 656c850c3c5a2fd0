/*
 * Encodes the renderer's current frame target as PNG in memory, then writes it through FileUtils,
 * so a failed encoding leaves an existing file untouched.
 */
#include "engine/platform/FrameCapture.h"

#include <cstdint>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"

namespace engine {

bool FrameCapture::writePng(const std::string& fullPath, std::string& error) {
    const Texture2D* frame = Director::hasInstance()
                                 ? Director::getInstance()->getRenderer()->getFrameTarget()
                                 : nullptr;
    // No director, no frame target and a target without pixels all end in the same error.
    if (frame == nullptr || frame->getPixelsWide() == 0 || frame->getPixelsHigh() == 0) {
        error = "nothing has been drawn yet";
        return false;
    }
    std::vector<uint8_t> png;
    // The frame target keeps its first row at the bottom.
    if (!encodePng(*frame, true, png, error)) {
        return false;
    }
    // The detailed reason goes to the log; `error` receives only this short message, whereas
    // encodePng is handed `error` directly.
    if (!FileUtils::writeFileAtomically(fullPath, png.data(), png.size())) {
        error = "cannot write " + fullPath;
        return false;
    }
    return true;
}

}  // namespace engine
