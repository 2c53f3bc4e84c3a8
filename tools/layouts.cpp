/*
 * Turns level records into live scene objects, each instantiated from a template chosen by the
 * record's kind and name. Dominos and obstacles then take their remaining settings from the record
 * through their RecordSettings component, while dia and tickets need only position and rotation.
 * The sample level builds its own records and goes through the same path, so both kinds of scene
 * are laid out alike.
 */
#include "tools/layouts.h"

#include <cmath>

#include "content/field.h"
#include "content/templates.h"
#include "engine/core/engine.h"
#include "game/record_settings.h"
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"

namespace cf {

namespace {

Object* Place(Engine& e, const std::string& path, Vec3 position, Quat rotation) {
  const Template* t = e.resources().LoadTemplate(path);
  return t ? e.Instantiate(t, position, rotation) : nullptr;
}

}  // namespace

bool LayOutRecords(Engine& e, const std::vector<MapData>& records) {
  bool ok = true;
  // Placed, set up, then woken together, so every component starts with its final settings.
  e.BuildBatch([&] {
    for (const MapData& r : records) {
      const Quat rotation = RecordRotation(r.Rot);
      Object* o = nullptr;
      switch (KindOf(r.Type)) {
        case RecordKind::Domino:
          o = Place(e, "Domino/" + r.name, r.Pos, rotation);
          if (auto* d = o ? o->GetComponent<RecordSettings>() : nullptr) d->TakeSettings(r);
          break;
        case RecordKind::Obstacle:
          o = Place(e, "Obstacle/" + r.name, r.Pos, rotation);
          if (auto* c = o ? o->GetComponent<RecordSettings>() : nullptr) c->TakeSettings(r);
          break;
        case RecordKind::Dia:
          // Dia and tickets come from one fixed template each, so the record's name plays no part
          // here.
          o = Place(e, content::kDiaPath, r.Pos, rotation);
          break;
        case RecordKind::Ticket:
          o = Place(e, content::kTicketPath, r.Pos, rotation);
          break;
        case RecordKind::Ignored:
          // Skips the null test below, so an ignored record does not turn the result false.
          continue;
      }
      // A missing template does not stop the loop: the other records are still placed, and false
      // can mean a partly filled scene.
      if (!o) ok = false;
    }
  });
  return ok;
}

void LayOutSample(Engine& e) {
  using namespace field;
  std::vector<MapData> records;
  for (int i = 0; i < 8; ++i) {
    MapData d;
    d.Type = 0;
    d.name = "DominoCommon00" + std::to_string(i % 10);
    // Radians: the last domino, i = 7, has angle 0.84, so x is about 2.23, z is 3.25 and the yaw
    // about 48 degrees.
    const float angle = i * 0.12f;
    d.Pos = Vec3(std::sin(angle) * 3.0f - 0.0f, kDominoRestY, -2.0f + 0.75f * i);
    d.Rot = Euler(Vec3(0, glm::degrees(angle), 0));
    d.StartGlowPower = d.EndGlowPower = 0.2f;
    d.StartGlowStrength = d.EndGlowStrength = 0.5f;
    records.push_back(d);
  }
  MapData bar;
  bar.Type = 100;
  bar.name = "Bar_Short";
  bar.Pos = Vec3(-2.5f, kFloorTop + 0.3f, 1);
  bar.Rot = IdentityRotation();
  records.push_back(bar);
  for (float x : {-1.0f, 1.5f}) {
    MapData dia;
    dia.Type = 300;
    dia.Pos = Vec3(x, kPickupRestY, 4);
    dia.Rot = IdentityRotation();
    records.push_back(dia);
  }
  MapData ticket;
  ticket.Type = 400;
  ticket.Pos = Vec3(0, kPickupRestY, 6);
  ticket.Rot = IdentityRotation();
  records.push_back(ticket);
  LayOutRecords(e, records);
}

}  // namespace cf
