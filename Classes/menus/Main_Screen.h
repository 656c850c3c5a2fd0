#pragma once

#include "core/SceneBase.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// The title scene: the animated title and character, the play button and
/// the sound and music switches. `Main_Bg` at opacity 254 is the leaving
/// mark; a delay on it keeps the character and title taps from overlapping.
class Main_Screen : public SceneBase {
public:
    static engine::Scene* createScene();
    static Main_Screen* create();

    Main_Screen() = default;
    ~Main_Screen() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// On to character selection, without a transition.
    void GotoPlay();

    engine::Sprite* getMainBg() const { return Main_Bg; }
    engine::Sprite* getPlayBtn() const { return Play_Btn; }
    engine::Sprite* getSoundBtn() const { return Sound_Btn; }
    engine::Sprite* getMusicBtn() const { return Music_Btn; }
    engine::SkeletonAnimation* getMainChar() const { return Main_Char; }
    engine::SkeletonAnimation* getTitleAnim() const { return Title_Anim; }

private:
    /// The press of a switch: silence, the tap and the pulse.
    void pressSwitch(engine::Sprite* button);

    engine::Sprite* Main_Bg = nullptr;
    engine::Sprite* Play_Btn = nullptr;
    engine::Sprite* Sound_Btn = nullptr;
    engine::Sprite* Music_Btn = nullptr;
    engine::SkeletonAnimation* Main_Char = nullptr;
    engine::SkeletonAnimation* Title_Anim = nullptr;
};
