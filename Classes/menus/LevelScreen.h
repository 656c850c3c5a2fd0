#pragma once

#include <array>

#include "core/SceneBase.h"

namespace engine {
class Sprite;
}

/// Clinic selection: one card at a time between two arrows; touching the card
/// asks for an advertisement and starts that clinic (for teeth, one of eight
/// scenes drawn at random). `Level_Bg` is the busy and the leaving mark: a
/// touch counts only while it is at 255 and runs no action.
class LevelScreen : public SceneBase {
public:
    static constexpr int kClinics = 6;
    static constexpr int kTeethClinic = 6;
    static constexpr int kTeethScenes = 8;

    static engine::Scene* createScene();
    static LevelScreen* create();

    LevelScreen() = default;
    ~LevelScreen() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// The advertisement, then the clinic of `LevelNo` through a fade of 0.2 s.
    void GotoPlay();
    /// Back to character selection through a fade of 0.1 s.
    void gotoback();

    /// The scene class the card of body clinic `levelNo` (1 to 5) starts;
    /// null outside.
    static const char* clinicSceneName(int levelNo);
    /// The teeth scene class of a draw, 0 to 7; null outside.
    static const char* teethSceneName(int draw);
    /// One of the eight teeth scenes, each with chance 1/8: the lowest three
    /// bits of a number from the engine's random source.
    static int drawTeethScene();

    engine::Sprite* getLevelBg() const { return Level_Bg; }
    engine::Sprite* getNextBtn() const { return Next_Btn; }
    engine::Sprite* getPrevBtn() const { return Prev_Btn; }
    engine::Sprite* getBackBtn() const { return Back_Btn; }
    engine::Sprite* getLevelThumb(int clinic) const { return Level_Thumb[clinic - 1]; }
    engine::Sprite* getLevelTitle(int clinic) const { return Level_Title[clinic - 1]; }

private:
    void addCardDecorations();
    /// An arrow press: +1 to the next clinic, -1 to the previous one.
    void slide(int direction);
    /// Brings the card and title of the current `LevelNo` in from where the
    /// card waits.
    void bringInCurrent();
    /// Where the card is touched: the press, then the clinic.
    void startClinic(engine::Sprite* card);
    /// The clinic scene of `LevelNo` (drawn for teeth), or null when a body
    /// clinic is not built.
    static engine::Scene* createClinicScene();

    engine::Sprite* Level_Bg = nullptr;
    engine::Sprite* Next_Btn = nullptr;
    engine::Sprite* Prev_Btn = nullptr;
    std::array<engine::Sprite*, kClinics> Level_Thumb{};
    std::array<engine::Sprite*, kClinics> Level_Title{};
    engine::Sprite* Back_Btn = nullptr;
};
