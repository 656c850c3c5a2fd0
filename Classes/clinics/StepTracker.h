#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

/// The steps of a treatment and its Next button. Each step slides its panel
/// tools in from the right and, after Next, out to the left; a tool shows it
/// is done by its opacity. The step check lights the Next button once every
/// tool of the step is done. Steps count from 1.
class StepTracker {
public:
    /// Opacity of a panel tool that can be picked / that is done or locked.
    static constexpr uint8_t kAvailable = 255;
    static constexpr uint8_t kDone = 150;
    /// Opacity of a Next button that was just pressed, before it fades to kDone.
    static constexpr uint8_t kJustPressed = 254;
    static constexpr float kSlideSeconds = 0.3f;

    /// One tool of a step: where it stands in the panel and where it goes
    /// after Next (x only; the y stays).
    struct Step_Tool {
        engine::Node* tool = nullptr;
        float panelX = 0;
        float outX = 0;
    };

    /// The Next button's sizes and timing.
    struct Next_Style {
        float restScale = 0.8f;
        float pulseScale = 0.6f;
        float pulseSeconds = 0.2f;
        float pressScale = 0.7f;
        float pressSeconds = 0.15f;
        /// The staged press (`pressNextStaged`): the dip, and the fade to kDone
        /// after the dip and the return.
        float stagedPressScale = 0.55f;
        float stagedPressSeconds = 0.2f;
        float stagedFadeSeconds = 0.1f;
    };

    void addStep(std::vector<Step_Tool> tools);
    int stepCount() const { return static_cast<int>(_steps.size()); }
    /// Every tool of `step` at kDone; false for a step that does not exist.
    bool isDone(int step) const;

    void slideIn(int step) const;
    void slideOut(int step) const;
    /// Puts the tools at their panel places at once.
    void placeInPanel(int step) const;

    void setNextButton(engine::Node* next, const Next_Style& style);
    /// The step check: lights Next when `step` is done; true then. Without
    /// `pulse` Next only takes full opacity.
    bool check(int step, bool pulse) const;
    void activateNext(bool pulse) const;
    bool isNextActive() const;
    /// The press: stops the pulse, plays the press and dims the button.
    void pressNext() const;
    /// The press of the body clinics that count finished tools: the button
    /// shows kJustPressed at once, dips and comes back, then fades to kDone.
    void pressNextStaged() const;

    // --- a Next driven by a count of finished tools ------------------------------
    /// The counts at which a stage ends and Next lights.
    void setStageEnds(std::vector<int> ends) { _stageEnds = std::move(ends); }
    /// One more tool finished; lights Next with its pulse when that ends a
    /// stage, and then returns true.
    bool countFinished();
    int finishedCount() const { return _finished; }
    /// Jumps the count (the phases after the treatment use counts of their own).
    void setFinishedCount(int count) { _finished = count; }
    bool isStageEnd(int count) const;

private:
    const std::vector<Step_Tool>* toolsOf(int step) const;

    std::vector<std::vector<Step_Tool>> _steps;
    engine::Node* _next = nullptr;
    Next_Style _style;
    std::vector<int> _stageEnds;
    int _finished = 0;
};
