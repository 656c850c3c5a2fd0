#pragma once

#include "clinics/GermHunt.h"

namespace engine {
class Scene;
class SkeletonAnimation;
}  // namespace engine

/// The tooth germ hunt after every dental screen: the germs are skeletons
/// that idle and react when caught, tool 3 pinches each six times, and the
/// way on is the teeth decoration.
class Germs_View : public GermHunt {
public:
    /// Pinches a germ takes before it is caught.
    static constexpr int kCaughtTag = 5;

    static engine::Scene* createScene();
    static Germs_View* create();

    engine::SkeletonAnimation* germSkeleton(int site) const;

protected:
    engine::Node* addGerm(int site) override;
    void dressCatcher(engine::Sprite* drag) override;
    void catchGerm(int site) override;
    float catchReach() const override { return 60; }
    bool leaveHunt() override;

private:
    void finishGerm(int site);
};
