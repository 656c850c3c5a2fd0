#pragma once

#include "core/SceneBase.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace engine

/// The fold-out menu in the top-left corner of every play scene: the settings
/// button, and behind it a row with the way back to clinic selection, the
/// sound and music switches and the screenshot to share. The scene only adds
/// it as a child; the back key stays the scene's.
class Setting_panel : public SceneBase {
public:
    static Setting_panel* create();

    Setting_panel() = default;
    ~Setting_panel() override;
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;

    /// The one callback of all five items, told apart by their tags.
    void menuItemFunction(engine::Ref* sender);

    engine::Menu* getSettingMenu() const { return Setting_Menu; }
    engine::MenuItemImage* getSettingBtn() const { return Setting_Btn; }
    engine::MenuItemImage* getLevelBtn() const { return Level_Btn; }
    engine::MenuItemImage* getSoundBtn() const { return Sound_Btn; }
    engine::MenuItemImage* getShareBtn() const { return Share_Btn; }
    engine::MenuItemImage* getMusicBtn() const { return Music_Btn; }
    int getPanelState() const { return Panel_State; }

private:
    void toggleRow();
    /// The press of an item: up to 1.0 and back to 0.8.
    static void pulse(engine::MenuItemImage* item);
    void leaveToClinicSelection();
    /// The scene behind the panel, without the panel's buttons, saved as
    /// "Image_Save.png" and then offered to the host's share dialog.
    void shareScreenshot();
    engine::MenuItemImage* makeItem(const char* picture, int tag);

    engine::MenuItemImage* Setting_Btn = nullptr;
    engine::MenuItemImage* Level_Btn = nullptr;
    engine::MenuItemImage* Sound_Btn = nullptr;
    engine::MenuItemImage* Share_Btn = nullptr;
    engine::MenuItemImage* Music_Btn = nullptr;
    engine::Menu* Setting_Menu = nullptr;
    int Panel_State = 0;
    bool Is_Landscape = false;
};
