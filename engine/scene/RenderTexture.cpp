#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/BackgroundWorker.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

/// A picture on its way to a file: the pixels copied in the frame, and the
/// reason it failed (empty when it did not), filled in on the worker.
struct PictureSave {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;

    void encodeAndWrite(const std::string& fullPath, bool withAlpha) {
        std::vector<uint8_t> png;
        std::string reason;
        // The target keeps its first row at the bottom: written upright.
        if (!encodePng(pixels.data(), width, height, true, png, reason, withAlpha)) {
            error = "cannot encode " + fullPath + ": " + reason;
        } else if (!FileUtils::replaceFileContents(fullPath, png.data(), png.size(), reason)) {
            error = "cannot write " + fullPath + " (" + reason + ")";
        }
        pixels = {};
    }
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    texture->initWithSize(width, height);
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    Node::init();
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        log("render target of %d x %d cut to at most %d a side", width, height, kMaxPictureSide);
        width = std::clamp(width, 0, kMaxPictureSide);
        height = std::clamp(height, 0, kMaxPictureSide);
    }
    _texture = Texture2D::create(width, height);
    const Size size(static_cast<float>(width), static_cast<float>(height));
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _sprite = Sprite::createWithTexture(_texture.get());
    _sprite->setFlippedY(true);
    _sprite->setPosition(size.width / 2, size.height / 2);
    addChild(_sprite);
    return true;
}

void RenderTexture::begin() {
    Director::getInstance()->getRenderer()->beginTarget(_texture.get());
}

void RenderTexture::beginWhenReady() {
    Director::getInstance()->getRenderer()->beginTargetWhenReady(_texture.get());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->beginTarget(_texture.get());
    renderer->clearTarget(Color4F{r, g, b, a});
}

void RenderTexture::end() {
    Director::getInstance()->getRenderer()->endTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitAlphaOnly(Node* node) {
    if (!node)
        return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->setColorMask(true);
    node->visit();
    renderer->setColorMask(false);
}

void RenderTexture::drawNow(const std::function<void()>& visits) {
    drawAndRun(nullptr, visits);
}

void RenderTexture::drawNow(Node* node) {
    drawNow([node] {
        if (node)
            node->visit();
    });
}

void RenderTexture::drawNowWithClear(float r, float g, float b, float a,
                                     const std::function<void()>& visits) {
    const Color4F color{r, g, b, a};
    drawAndRun(&color, visits);
}

void RenderTexture::clearNow(float r, float g, float b, float a) {
    clear(r, g, b, a);
    Director::getInstance()->getRenderer()->render();
}

void RenderTexture::drawAndRun(const Color4F* clearColor, const std::function<void()>& visits) {
    if (clearColor)
        beginWithClear(clearColor->r, clearColor->g, clearColor->b, clearColor->a);
    else
        begin();
    if (visits)
        visits();
    end();
    Director::getInstance()->getRenderer()->render();
}

bool RenderTexture::saveToFile(const std::string& name, bool isRGBA, SaveCallback callback) {
    if (!FileUtils::isSafeRelativeName(name)) {
        log("refusing to save a picture as \"%s\"", name.c_str());
        return false;
    }
    const std::string fullPath = FileUtils::instance().getWritablePath() + name;
    // Held by the command (and then by the callback) so that the node may be
    // released in between.
    RefPtr<RenderTexture> self(this);
    Director::getInstance()->getRenderer()->addCustom(
        [self, fullPath, isRGBA, callback = std::move(callback)](Texture2D&) {
            // Only a copy of the pixels is taken in the frame; encoding and
            // writing run on the worker, the rest back on the main thread.
            const Texture2D& texture = *self->getTexture();
            auto save = std::make_shared<PictureSave>();
            save->width = texture.getPixelsWide();
            save->height = texture.getPixelsHigh();
            save->pixels.assign(texture.data(), texture.data() + texture.byteSize());
            BackgroundWorker::instance().post(
                [save, fullPath, isRGBA] { save->encodeAndWrite(fullPath, isRGBA); },
                [save, self, fullPath, callback] {
                    if (!save->error.empty()) {
                        log("%s", save->error.c_str());
                        return;
                    }
                    FileUtils::noteFileWritten(fullPath);
                    // The file is complete and in place now; the callback
                    // runs from the main loop, never in the middle of drawing.
                    if (callback)
                        callback(self.get(), fullPath);
                });
        });
    return true;
}

}  // namespace engine
