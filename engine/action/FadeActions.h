#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace engine {

/// Changes the target's opacity (0-255) to a value, rounding each step to
/// the nearest byte; it ends exactly at the value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    /// A copy: the way back depends on the opacity the target started with.
    FadeTo* reverse() const override;

protected:
    void initFade(float duration, uint8_t opacity);

private:
    uint8_t _start = 0;
    uint8_t _end = 0;
};

/// Fades the target from its current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    /// A FadeOut (to 0).
    FadeTo* reverse() const override;
};

/// Fades the target from its current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    /// A FadeIn (to 255).
    FadeTo* reverse() const override;
};

/// Changes the target's colour to a value, each channel rounded to the
/// nearest byte; it ends exactly at the value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    /// A copy: the way back depends on the colour the target started with.
    TintTo* reverse() const override;

private:
    Color3B _start;
    Color3B _end;
};

}  // namespace engine
