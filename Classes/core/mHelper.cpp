/*
 * Passes advertisement, share and album requests on to the running `GameApp`, and gives scenes
 * short ways to make sprites, picture names and skeletons. Skeletons draw on a static cache: the
 * first request for a JSON name loads it, and each request then gets a new skeleton built on the
 * cached one's data. Slots are shown and hidden through the alpha of their colour, so a slot stays
 * part of its skeleton.
 */
#include "core/mHelper.h"

#include <cstdio>

#include "engine/scene/Sprite.h"

#include "core/GameApp.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

using engine::SkeletonAnimation;

std::map<std::string, engine::RefPtr<SkeletonAnimation>> mHelper::skeleRendererCache;

// Without a GameApp (a scene run on its own) a request is lost, as with a
// host that does not serve it.
void mHelper::showFullScreenAd() {
    if (GameApp* app = GameApp::getInstance())
        app->ShowFullAd();
}

void mHelper::shareImage() {
    if (GameApp* app = GameApp::getInstance())
        app->ShowShareDailog();
}

void mHelper::saveImageToCameraRoll() {
    if (GameApp* app = GameApp::getInstance())
        app->SaveImageToAlbum();
}

SkeletonAnimation* mHelper::createAnimation(const std::string& jsonFile,
                                            const std::string& atlasFile, float scale) {
    // Indexing adds an empty entry for a new name, and the reference lets the load below fill it
    // in place without a second lookup.
    engine::RefPtr<SkeletonAnimation>& entry = skeleRendererCache[jsonFile];
    if (!entry)
        entry = SkeletonAnimation::createWithJsonFile(jsonFile, atlasFile, scale);
    return SkeletonAnimation::createWithData(entry->getSkeletonData());
}

void mHelper::printAllAnimation(SkeletonAnimation* skeleton) {
    for (const engine::AnimationClip& animation : skeleton->getSkeletonData()->getAnimations()) {
        engine::log("%s -> duration %0.2f ", animation.getName().c_str(),
                    static_cast<double>(animation.getDuration()));
    }
}

void mHelper::hideSlot(SkeletonAnimation* skeleton, const std::string& slotName) {
    SetOpacityItem(skeleton, slotName, 0.0f);
}

void mHelper::showSlot(SkeletonAnimation* skeleton, const std::string& slotName) {
    SetOpacityItem(skeleton, slotName, 1.0f);
}

void mHelper::SetOpacityItem(SkeletonAnimation* skeleton, const std::string& slotName,
                             float alpha) {
    if (engine::Slot* slot = skeleton->findSlot(slotName)) {
        // The whole colour is read and written back, so that a tint in red, green and blue
        // survives the change of alpha.
        engine::Color4F color = slot->getColor();
        color.a = alpha;
        slot->setColor(color);
    }
}

float mHelper::GetItemOpacity(SkeletonAnimation* skeleton, const std::string& slotName) {
    const engine::Slot* slot = skeleton->findSlot(slotName);
    // A missing slot and a hidden one both give 0; the result alone cannot tell them apart.
    return slot ? slot->getColor().a : 0.0f;
}

engine::Sprite* mHelper::addSprite(engine::Node* parent, const std::string& picture,
                                   const engine::Vec2& position, int z) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

std::string mHelper::numbered(const char* format, int number) {
    char name[64];
    // `format` must hold exactly one int conversion. The name is cut at 63 characters, which
    // leaves room for the terminator.
    std::snprintf(name, sizeof name, format, number);
    return name;
}
