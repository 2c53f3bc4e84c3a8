#pragma once
// What the play field's behaviours share: the sound effects (played only while the sound is on) and
// the obstacle strike feedback.
namespace cf {
struct Collision;
class Object;
}  // namespace cf

namespace cf::playfield {

// Plays effect number `effect` of the sound controller when there is one and the sound is on.
void PlayEffect(int effect);
// What every pickup does when taken: its model (child 0) hidden, its trigger off, its particles.
void TakePickup(Object& pickup);
// The obstacle sound and a 50 ms buzz (when vibration is on).
void HitFeedback();
// The other side of the contact is on the ball's layer (11) and the play's hit effects are live.
bool StruckByBallLayer(const Collision& collision);

}  // namespace cf::playfield
