#pragma once

#include <array>
#include <string>
#include <vector>

#include "clinics/BandageChooser.h"
#include "clinics/ClinicScene.h"
#include "clinics/DropBottle.h"
#include "clinics/SnapSyringe.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace engine

/// The eye clinic. The patient's face fills the screen; ten tools in four
/// stages work on the eyes, each stage closed by Next, with the lid clamps
/// put on before the third. Then the lens test in a trial frame and the
/// colour-vision test with numbered plates; the last Next leads on to the
/// face decoration.
///
/// The count of finished tools (`Step_Count`, kept by the step tracker)
/// drives Next: 3, 5, 8 and 10 end the stages, 50 the lens test, 52 the
/// colour test. State lives in the nodes: the background at opacity 254 or
/// running an action is busy; a zone's opacity is the work left on it; a
/// drop or lens ring with tag 5 is a done eye; the dimmer above 0 means the
/// bandage chooser is up.
class Eye_View : public ClinicScene {
public:
    static constexpr int kTools = 10;
    /// `Selected_Tool` while a lens is dragged.
    static constexpr int kLensTool = 11;
    static constexpr int kLenses = 6;
    static constexpr int kDoneTag = 5;
    static constexpr int kTreated = 1;
    static constexpr int kLensTestOver = 50;
    static constexpr int kColourTestOn = 52;
    static constexpr uint8_t kBusy = 254;

    static engine::Scene* createScene();
    static Eye_View* create();
    static const std::vector<Clinic_Tool>& toolTable();

    Eye_View() = default;
    ~Eye_View() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    // --- the operations ----------------------------------------------------------
    void Drop_Effect(int side);
    void Injection(int side);
    void ResetInjection();
    void Set_EyeTest();
    void ResetNo();
    void SetNumber();

    // --- state, for tests ----------------------------------------------------------
    int getSelectedTool() const { return Selected_Tool; }
    int getStepCount() const { return Steps.finishedCount(); }
    int getRightNo() const { return Right_NO; }
    int getLeftNo() const { return Left_NO; }
    int getLensNo() const { return Lens_No; }
    int getTestStage() const { return Test_Stage; }
    int getBandagedEyes() const { return Bandaged_Eyes; }
    int getFinishedEyes() const { return Finished_Eyes; }
    int getPuffedSpots() const { return Puffed_Spots; }
    /// The tool number's row in the table.
    static int row(int tool) { return tool - 1; }
    /// Where tool `tool`'s tip works from the touch.
    static engine::Vec2 tipOffset(int tool);

    engine::Sprite* getBackground() const { return Eye_Bg; }
    engine::Sprite* getThumb(int tool) const { return panelTool(row(tool)); }
    engine::Sprite* getDragTool(int tool) const { return dragTool(row(tool)); }
    engine::Sprite* getDimmer() const { return Dimmer; }
    const BandageChooser& getChooser() const { return Chooser; }
    /// The two zones (or three targets) tool `tool` works on.
    const std::vector<engine::Sprite*>& getZones(int tool) const;
    const std::array<engine::Sprite*, 2>& getBandageZones() const { return Bandage_Zones; }
    const std::array<engine::Sprite*, 4>& getEyeOpeners() const { return Eye_Openers; }
    const std::array<engine::ParticleSystem*, 2>& getDropRings() const { return Drop_Rings; }
    /// Right-eye ring first.
    const std::array<engine::ParticleSystem*, 2>& getLensRings() const { return Lens_Rings; }
    const SnapSyringe& getSyringe() const { return Syringe; }
    engine::Sprite* getEyeTester() const { return Eye_Tester; }
    engine::Sprite* getLensThumb(int lens) const {
        return Lens_Thumbs[static_cast<size_t>(lens - 1)];
    }
    engine::Sprite* getDraggedLens() const { return Dragged_Lens; }
    engine::Sprite* getChart() const { return Eye_Chart; }
    engine::Sprite* getChartSign() const { return Chart_Sign; }
    engine::Sprite* getColourPlate() const { return Colour_Plate; }
    const std::array<engine::Sprite*, 4>& getNumberButtons() const { return Number_Buttons; }
    engine::ProgressTimer* getColourProgress() const { return Colour_Progress; }
    /// The plate's number, shown by the button at opacity 254.
    int getPlateNumber() const { return Plate_Number; }

private:
    // Building, in the order of init.
    void addZones();
    void addToolParts();
    void addChooserAndTests();
    void addOpenersAndRings();

    bool isBusy() const;
    bool pickThumbnail();
    bool pickLens();
    void pick(int tool);
    void followAndWork(int tool);
    void wearZones(int tool);
    void bandageZones();
    void dropOnRings();
    void snapSyringe();
    void puffSpots();
    void dragLens();
    void judgeLens(int eye);
    void release();
    void finishTool(int tool);

    void chooseBandage(int design);
    void pressNextButton();
    void startLensTest();
    /// True when the tap worked the clamps.
    bool tapOpeners();
    void answerNumber();
    void startColourTest();
    void Next_Actions();
    void injectAt();
    void demonstrateLens(const engine::Vec2& ring, float seconds, float wait);

    engine::Sprite* Eye_Bg = nullptr;
    int Selected_Tool = 0;

    std::vector<std::vector<engine::Sprite*>> Zones;
    std::array<engine::Sprite*, 2> Bandage_Zones{};
    std::array<engine::Sprite*, 2> Injection_Points{};
    engine::Sprite* Dimmer = nullptr;
    BandageChooser Chooser;
    SnapSyringe Syringe;
    DropBottle Bottle;
    engine::ParticleSystem* Puff = nullptr;
    std::array<engine::Sprite*, 4> Eye_Openers{};
    std::array<engine::ParticleSystem*, 2> Drop_Rings{};

    int Finished_Eyes = 0;
    int Bandaged_Eyes = 0;
    int Puffed_Spots = 0;
    int Bandage_Side = 1;
    int Injection_Side = 1;

    // The eye tests.
    int Right_NO = 1;
    int Left_NO = 1;
    int Lens_No = 0;
    int Test_Stage = 0;
    int Plate_Number = 0;
    engine::Sprite* Eye_Tester = nullptr;
    std::array<engine::Sprite*, kLenses> Lens_Thumbs{};
    engine::Sprite* Dragged_Lens = nullptr;
    engine::Sprite* Eye_Chart = nullptr;
    engine::Sprite* Chart_Sign = nullptr;
    engine::Sprite* Colour_Plate = nullptr;
    std::array<engine::Sprite*, 4> Number_Buttons{};
    engine::Sprite* Progress_Back = nullptr;
    engine::Sprite* Progress_Front = nullptr;
    engine::ProgressTimer* Colour_Progress = nullptr;
    std::array<engine::ParticleSystem*, 2> Lens_Rings{};
};
