#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clinics/ClinicScene.h"
#include "engine/base/Types.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The eight teeth screens; clinic selection draws one of them.
enum class Dental_Screen {
    PlayArea,
    Screen_2,
    Screen_3,
    Screen4,
    Screen5,
    Screen6,
    Screen7,
    Screen8
};

/// The numbers in which the teeth screens differ in their shared mechanisms:
/// one row per screen (`DentalScene::valuesOf`).
struct Dental_Values {
    float fillSeconds = 2;
    float suctionSeconds = 2;
    /// How long a wiped spot falls; 0 for a screen without wiping.
    float fallSeconds = 1;
    /// The released tool jumps home at once instead of flying at 1000 units
    /// per second.
    bool returnsAtOnce = false;
    float pulseStep = 0.2f;
    float lastToolX = 35.57f;
    float fadeSeconds = 0.5f;
    bool fadeWhite = false;
    /// The hint bubble rocks after it popped.
    bool hintRocks = true;
    /// Pain and sadness may come with a voice.
    bool voices = true;
};

/// What a teeth tool does on the mouth.
enum class Dental_Work {
    /// The water tool: fills the mouth while the tip is in the water zone.
    Fill,
    /// The suction tool: empties it, with the vacuum sound.
    Suction,
    /// Each spot the tip reaches is cleaned at once and falls.
    Wipe,
    /// Each move over a spot lowers its opacity by the wear step.
    Wear,
    /// Wear close to the spot's centre, with foam at most once a second.
    Foam,
    /// A rule of the screen's own (`afterWork`); the spots only get the rings.
    Custom,
};

/// How the patient takes the work of a tool: once per drag.
enum class Dental_Reaction { None, Pain, Sad, Weird };

/// A picture on a thumbnail or a drag sprite (a shadow, a part that turns).
struct Dental_Extra {
    std::string picture;
    /// From the parent's bottom left; `fromTop` measures y down from its top.
    engine::Vec2 place;
    bool fromTop = false;
    int z = 0;
    engine::Vec2 anchor{0.5f, 0.5f};
};

/// One row of a teeth screen's tool table, in panel order.
struct Dental_Tool {
    std::string thumb;
    /// Empty: the drag sprite shows the thumbnail's picture.
    std::string drag;
    engine::Vec2 thumbPlace;
    engine::Vec2 thumbAnchor{0.5f, 0.5f};
    float thumbRotation = 0;
    engine::Vec2 dragAnchor{0.5f, 0.5f};
    int dragZ = 10;
    engine::Vec2 dragWait{-200, -300};
    std::vector<Dental_Extra> thumbExtras;
    std::string hint;

    /// Picking sets the weird face.
    bool pickFace = true;
    /// Loops from the pick until the release.
    std::string pickSound;

    engine::Vec2 tipOffset;
    /// The drag follows the finger's y only below this (0: always).
    float clampBelowY = 0;
    Dental_Work work = Dental_Work::Wear;
    /// Indices into `Char_dust`.
    std::vector<int> spots;
    int wearStep = 1;
    /// Wipe and foam reach a spot only closer than this to its centre (0: any).
    float reach = 0;
    int foamZ = 0;
    Dental_Reaction reaction = Dental_Reaction::Pain;
    /// Has a check mark and counts for the Next button.
    bool counted = false;
    /// Loops while the tip meets one of the tool's spots (only uncleaned
    /// ones when `soundOnUncleanedOnly`).
    std::string contactSound;
    bool soundOnUncleanedOnly = true;
    /// The thumbnail stays shown while the tool is out of its holder, and
    /// gets this picture back when it returns.
    bool staysInHolder = false;
};

/// A teeth-treatment screen: the patient in the chair with the open mouth,
/// the light and its first touch, the tool panel, the drag protocol with the
/// kinds of work (water fill and suction, wipe, wear, foam), the patient's
/// reactions and voices, the hints, the Next button, the last tool and the
/// way on to the germ hunt. A screen is its dust table, its tool table and
/// the few rules of its own, through the hooks.
class DentalScene : public ClinicScene {
public:
    /// `Selected_Tool` while the last tool is in hand.
    static constexpr int kLastTool = 30;
    static constexpr int kCleanedTag = 1;
    static constexpr uint8_t kWaterFree = 255;
    static constexpr uint8_t kWaterSettled = 254;
    static constexpr uint8_t kActive = 255;
    static constexpr uint8_t kDimmed = 150;
    /// A worn spot is clean at this opacity or below.
    static constexpr int kWornOut = 29;
    static constexpr const char* kNextScene = "Germs_View";
    static constexpr const char* kWaterThumb = "Scree1_Thumb_Tool1.png";
    static constexpr const char* kSuctionThumb = "Scree1_Thumb_Tool6.png";

    static const Dental_Values& valuesOf(Dental_Screen screen);
    static engine::Rect fillZone() { return {280, 429, 120, 75}; }
    static engine::Rect suctionZone() { return {280, 429, 210, 75}; }
    static engine::Vec2 lastRingPoint() { return {377.01f, 495}; }
    static engine::Vec2 lastToolTip() { return {230, -195}; }
    static engine::Vec2 lastToolHome() { return {35.57f, 315.82f}; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    void Char_idel();
    void Char_expetion();
    void SetHint();
    void Complet();

    // --- state, for the screen's rules and for tests -------------------------
    int getSelectedTool() const { return Selected_Tool; }
    int getExpression() const { return Expression; }
    bool hasReacted() const { return Reacted; }
    size_t dentalToolCount() const { return Table.size(); }
    const Dental_Tool& dentalTool(int index) const { return Table[static_cast<size_t>(index)]; }
    engine::Sprite* thumb(int index) const { return Panel_Tools[static_cast<size_t>(index)]; }
    engine::Sprite* dragSprite(int index) const { return Drag_Tools[static_cast<size_t>(index)]; }
    engine::Sprite* toolDone(int index) const { return Tool_Done[static_cast<size_t>(index)]; }
    float thumbHomeY(int index) const { return Thumb_Home_Y[static_cast<size_t>(index)]; }
    const std::vector<engine::Sprite*>& dust() const { return Char_dust; }
    engine::ParticleSystem* dustRing(int index) const {
        return Dust_Ring[static_cast<size_t>(index)];
    }
    int cleanedBy(int index) const { return Cleaned[static_cast<size_t>(index)]; }
    engine::Sprite* getCharWater() const { return Char_Water; }
    engine::Sprite* getLightBeam() const { return Light_Beam; }
    engine::Sprite* getLastTool() const { return Last_Tool; }
    engine::ParticleSystem* getWaterRing() const { return Water_Ring; }
    engine::ParticleSystem* getLastRing() const { return Last_Ring; }
    unsigned getVoiceSound() const { return Mood.voiceSound(); }
    const Dental_Values& values() const { return Values; }

protected:
    /// What a screen's Part says about its own layout and flow.
    struct Screen_Setup {
        Dental_Screen screen = Dental_Screen::PlayArea;
        std::string dustPicture;
        std::vector<engine::Vec2> dustPlaces;
        /// z of each spot; missing entries are 0.
        std::vector<int> dustZ;
        int dustRingZ = 2;
        std::vector<Dental_Tool> tools;
        engine::Vec2 panelBackground{384, 25};
        float thumbStartY = -300;
        int nextZ = 100;
        engine::Vec2 lastToolAnchor{0.8f, 0.85f};
        /// The patient idles from the start instead of standing in its pose.
        bool idleAtStart = true;
        /// A finished tool leaves the hand at once.
        bool doneLeavesHand = false;
        /// Next lights only while it runs no action.
        bool nextWaitsForIdle = false;
        /// The tap on Next claims its touch.
        bool nextTakesTouch = true;
    };

    DentalScene() = default;

    /// The whole scene from the setup; the screen's own nodes come in
    /// `addScreenNodes`, before the listeners.
    bool initDental(Screen_Setup setup);

    // --- hooks -----------------------------------------------------------------
    virtual void addScreenNodes() {}
    /// After the common pick of tool `index` (from 0).
    virtual void onToolPicked(int /*index*/) {}
    /// After the kind of work of each move event.
    virtual void afterWork(int /*index*/) {}
    /// At the release, before the tool goes home.
    virtual void onToolReleased(int /*index*/) {}
    /// Whether a thumbnail may be picked now (a tool at work elsewhere may
    /// hold the panel back).
    virtual bool panelOpen() const { return true; }
    /// Whether the suction sound plays; `inZone`: the tip is in the suction
    /// zone.
    virtual bool suctionHeard(bool inZone) const { return inZone; }

    /// Tool `index` is done: its check mark, the dimmed thumbnail, `Complet`.
    void toolFinished(int index);
    engine::Sprite* background() const { return Background; }
    /// The full-mouth overlay that draws upper or lower tooth `number` (1 to
    /// 10): a missing tooth is an overlay shrunk to nothing.
    engine::Sprite* toothOverlay(bool upper, int number) const;
    /// The patient takes the work: once per drag.
    void reactOnce(Dental_Reaction reaction);

    /// True while the tip is on spot `spot` (boxes meet).
    bool tipMeets(int spot) const;
    bool isCleaned(int spot) const;
    engine::Sprite* lightBeam() const { return Light_Beam; }

    int Selected_Tool = 0;
    int Expression = 0;
    bool Reacted = false;

private:
    void addMouth();
    void addTools();
    void addToolNodes(int index);
    void addCommonToolParts(int index);
    void addLastTool();

    bool pickFromPanel();
    bool canPick(int index, const engine::Vec2& panelPoint) const;
    void pick(int index);
    void lightUp();
    void pressNextButton();

    void dragLastTool();
    void followFinger(int index);
    void work(int index);
    void workWater(int index, const engine::Rect& zone, float scale, float seconds);
    void workSpots(int index);
    bool reachesSpot(int index, int spot) const;
    void wearSpot(int index, int spot);
    void addFoam(int index, int spot);
    void wipeSpot(int index, int spot);
    void cleanSpot(int index, int spot);
    void countCleaned(int index);
    void playContactSound(int index);
    void playVoice();

    void releaseLastTool();
    void releaseTool(int index);
    void goHome(int index);
    void leaveForGerms();

    bool isWaterTool(int index) const;

    Dental_Values Values;
    Screen_Setup Setup;
    std::vector<Dental_Tool> Table;
    std::vector<engine::Sprite*> Char_dust;
    std::vector<engine::ParticleSystem*> Dust_Ring;
    std::vector<engine::Sprite*> Panel_Tools;
    std::vector<engine::Sprite*> Drag_Tools;
    std::vector<engine::Sprite*> Tool_Done;
    std::vector<float> Thumb_Home_Y;
    std::vector<int> Cleaned;
    engine::Sprite* Background = nullptr;
    engine::Sprite* Mouth_Back = nullptr;
    engine::Sprite* Mouth_Front = nullptr;
    std::vector<engine::Sprite*> Teeth_Up;
    std::vector<engine::Sprite*> Teeth_Down;
    engine::Sprite* Char_Water = nullptr;
    engine::Sprite* Light_Beam = nullptr;
    engine::Sprite* Lamp = nullptr;
    engine::Sprite* Last_Tool = nullptr;
    engine::ParticleSystem* Water_Ring = nullptr;
    engine::ParticleSystem* Last_Ring = nullptr;
    bool Told_Not_Built = false;
};
