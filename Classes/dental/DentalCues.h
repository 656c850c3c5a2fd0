#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// The small signs the teeth screens give the player: the pointing hand that
/// marks what to tap next, and the hint bubble folding away.
namespace DentalCues {

/// The hand shown at `place`, pulsing as it does when a screen starts.
void pointAt(engine::Sprite* hand, engine::Vec2 place);
/// The hand stops and hides.
void stopPointing(engine::Sprite* hand);
/// The hint bubble stops rocking and folds to nothing.
void collapseHint(engine::Sprite* bubble);
/// Something came clean at `place`: the sparkle sound and the clean burst
/// (at z `z` in `parent`).
void sparkle(engine::Node* parent, engine::Vec2 place, int z);
/// `sprite` flies to `home` at the tools' speed with an elastic landing and
/// hides there; the seconds it takes.
float flyHomeElastic(engine::Sprite* sprite, engine::Vec2 home);

}  // namespace DentalCues
