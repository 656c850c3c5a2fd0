#pragma once

#include <array>
#include <string>

#include "core/SceneBase.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// Patient selection: four patients on a turntable turned by two arrows;
/// touching the one in front chooses it (`Selected_Charater`). `Select_Bg` at
/// opacity 254 is the leaving mark; a delay on it is the turning guard.
class ChareterSelection : public SceneBase {
public:
    static constexpr int kPlaces = 4;
    enum Place { kFront = 0, kRight = 1, kBack = 2, kLeft = 3 };

    static engine::Scene* createScene();
    static ChareterSelection* create();

    ChareterSelection() = default;
    ~ChareterSelection() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// Back to the title through a fade of 0.1 s.
    void gotoback();

    /// The `Char_Names` entry (0 to 3) standing at `place` when `charNo` is in front.
    static int entryAt(int charNo, Place place);

    engine::Sprite* getSelectBg() const { return Select_Bg; }
    engine::Sprite* getNextBtn() const { return Next_Btn; }
    engine::Sprite* getPrevBtn() const { return Prev_Btn; }
    engine::Sprite* getHomeBtn() const { return Home_Btn; }
    const std::string& getCharName(int entry) const { return Char_Names[entry]; }
    engine::SkeletonAnimation* getCharSkel(int entry) const { return Char_Skel[entry]; }

private:
    /// Puts the skeletons where the row of `CharNo` wants them, moving them
    /// there in `seconds` (0: at once).
    void applyRow(float seconds);
    void placeSkeleton(engine::SkeletonAnimation* skeleton, const engine::Vec2& place,
                       float seconds);
    void turn(engine::Sprite* arrow, int direction);
    void confirm();

    std::array<std::string, kPlaces> Char_Names;
    engine::Sprite* Select_Bg = nullptr;
    std::array<engine::SkeletonAnimation*, kPlaces> Char_Skel{};
    engine::Sprite* Next_Btn = nullptr;
    engine::Sprite* Prev_Btn = nullptr;
    engine::Sprite* Home_Btn = nullptr;
};
