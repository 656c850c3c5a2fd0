/*
 * Runs the accessory pop-up from the panel button to the chosen entry number. The button and the
 * chooser are built first; then a touch that begins on the button opens the chooser, and one that
 * ends on an entry closes it. Only the number goes back, so the caller must put the accessory on.
 */
#include "clinics/DecorAccessory.h"

#include "clinics/DecorPopup.h"
#include "clinics/ToolContact.h"
#include "core/GameSound.h"
#include "core/SceneBase.h"
#include "core/mHelper.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void DecorAccessory::buildButton(Node* panel, const std::string& picture, const Vec2& place) {
    Button = mHelper::addSprite(panel, picture, place);
}

void DecorAccessory::buildChooser(Node* parent, int z, Node* cover, const char* thumbnails,
                                  bool frameAtStart) {
    DecorChooser::Layout accessories;
    accessories.touchArea = "Draw_Pencle%d.png";
    accessories.picture = thumbnails;
    accessories.frameShown = frameAtStart;
    Chooser.build(parent, z, cover, accessories);
}

bool DecorAccessory::pressAt(const Vec2& panelPoint) {
    if (!ToolContact::contains(Button, panelPoint))
        return false;
    GameSound::playTap();
    SceneBase::runPressPulse(Button, 0.8f);
    DecorPopup::open(Chooser.getLayer());
    return true;
}

int DecorAccessory::chooseAt(const Vec2& worldPoint) {
    const int entry = Chooser.entryAt(worldPoint);
    if (entry == 0)
        return 0;
    GameSound::playTap();
    Chooser.moveFrameTo(entry);
    // Moving the frame leaves its visibility alone, so a chooser built with the frame hidden needs
    // this at its first choice.
    Chooser.showFrame(true);
    DecorPopup::closeAfterChoice(Chooser.getLayer(), Chooser.picture(entry), 0.2f);
    return entry;
}
