/*
 * Passes each collision through the shared ball-layer test and, if it holds, on to the shared
 * strike feedback, keeping no state.
 */
#include "playfield/fence.h"

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "game/game_manager.h"
#include "playfield/feedback.h"

namespace cf {

// ---- Fences ----------------------------------------------------------------------------------------

void Fence::OnCollisionEnter(const Collision& collision) {
  if (!playfield::StruckByBallLayer(collision)) return;
  playfield::HitFeedback();
}

}  // namespace cf
