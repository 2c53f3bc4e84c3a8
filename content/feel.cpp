/*
 * Shows the strength of the aim on the guide line at each update, and answers the ball's first
 * domino hit with particles and a knock. The particles start inside the collision callback, while
 * the knock waits for the next Update through knockDue_. struck_ is set on that first hit and not
 * cleared here, so later hits do nothing.
 */
#include "content/feel.h"

#include <algorithm>

#include "content/looks.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "game/project_names.h"
#include "playfield/player_control.h"
#include "shell/sound_manager.h"

namespace cf::content {

Color GuideLook::ColourFor(float strength) {
  // Hue runs from 0.52 down to -0.10 at full strength, so Hsv has to accept a negative hue.
  const float s = std::clamp(strength, 0.0f, 1.0f);
  // Cyan for a soft shot, through gold, to hot pink at full strength.
  Color c = Hsv(0.52f - 0.62f * s, 0.55f + 0.35f * s, 1.0f);
  c.a = 0.95f;
  return c;
}

float GuideLook::WidthFor(float strength, float thin, float full) {
  return thin + (full - thin) * std::clamp(strength, 0.0f, 1.0f);
}

void GuideLook::Update() {
  LineRenderer* l = line.Get();
  PlayerControl* p = aim.Get();
  if (!l || !p) return;
  const float s = p->LinePower();
  l->width = WidthFor(s, thinWidth, fullWidth);
  l->color = ColourFor(s);
}

void StrikeSpark::OnCollisionEnter(const Collision& collision) {
  if (struck_ || !collision.gameObject || collision.gameObject->tag != tags::kDomino) return;
  struck_ = true;
  for (ParticleSystem* ps : {spark.Get(), flash.Get()}) {
    if (!ps) continue;
    if (!collision.contacts.empty())
      ps->transform().SetPosition(collision.contacts.front().point + Vec3(0, lift, 0));
    ps->Play();
  }
  knockDue_ = true;
}

void StrikeSpark::Update() {
  if (!knockDue_) return;
  knockDue_ = false;
  SoundManager::PlayEffectIfSoundOn(knockEffect);
}

}  // namespace cf::content
