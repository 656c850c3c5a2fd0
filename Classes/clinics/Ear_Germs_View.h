#pragma once

#include <string>

#include "clinics/GermHunt.h"

namespace engine {
class Scene;
}

/// The ear germ hunt after the ear clinic: the germs are plain pictures that
/// tool 3 (tweezers drawn open and closed) carries off with one grip, a done
/// tool dims and can no longer be picked, no check mark is shown, and the
/// way on is the ear decoration.
class Ear_Germs_View : public GermHunt {
public:
    /// The opacity of a done tool's thumbnail.
    static constexpr uint8_t kDoneOpacity = 180;

    static engine::Scene* createScene();
    static Ear_Germs_View* create();

protected:
    engine::Node* addGerm(int site) override;
    std::string thumbPicture(int tool) const override;
    std::string dragPicture(int tool) const override;
    std::string hintPicture(int tool) const override;
    bool canPick(int tool) const override;
    bool catcherReady() const override;
    float catchReach() const override { return 40; }
    void catchGerm(int site) override;
    void showToolDone(int tool) override;
    bool logsTouchEnd() const override { return true; }
    bool leaveHunt() override;
};
