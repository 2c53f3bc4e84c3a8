// The level loader: builds the field of the current level from its level file. Every object is made
// from its template, configured while inactive and activated last, so that its component's own setup
// when it is enabled sees the record's settings.
//
// Damaged data never stops the game: a level without a file is built empty, a record that cannot
// be placed is skipped, a value of the wrong type stays zero; each fault writes one log line.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/constant_force.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/level_events.h"
#include "game/level_file.h"
#include "game/map_data.h"
#include "game/record_settings.h"
#include "game/trace.h"

namespace cf {

namespace {

// Load comes through here whether the level was filled or left empty, so listeners hear of empty
// levels too, with all counts at zero.
void Announce(const Engine& e, const LevelBuilt& l) {
  Trace::Event("level", {{"level", l.level},
                         {"file", l.file},
                         {"dominos", l.dominos},
                         {"obstacles", l.obstacles},
                         {"dia", l.dia},
                         {"tickets", l.tickets}});
  NotifyLevelBuilt(e, l);
}

// Entry of dominoPrefab for a domino name: 0 for "DominoCommon000" up to 11 for "DominoCommon011".
int DominoTemplateIndex(const std::string& name) {
  static const std::string prefix = "DominoCommon0";
  // The length is tested first, so the two digit positions read below exist. "DominoCommon007" has
  // 15 characters, 13 of them the prefix, and gives 7; "DominoCommon012" passes the digit test but
  // gives -1.
  if (name.size() != prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0) return -1;
  const char a = name[prefix.size()], b = name[prefix.size() + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  const int n = (a - '0') * 10 + (b - '0');
  return n <= 11 ? n : -1;
}

}  // namespace

// Only the temp position and rotation lists are cleared here. The object lists, gameCompleteCount
// and playDiaCount are added to, so they must be back at their starting state before a call;
// NextLevel and RePlay run Init and PlayerSetting first.
void GameManager::Load(const std::string& name) {
  Engine& e = engine();
  Log& log = e.log();
  tempObstaclePos.clear();
  tempObstacleRot.clear();
  tempDiaPos.clear();
  tempDiaRot.clear();
  tempTicketPos.clear();
  tempTicketRot.clear();
  int d = 0, o = 0, k = 0, t = 0;

  LevelBuilt report;
  report.level = saveLevel;
  std::optional<LevelSource> source;
  // An override replaces the resource lookup for whatever level is current, with no fall back to
  // the level's own file when it cannot be read. The report still carries saveLevel.
  if (!levelFileOverride.empty()) {
    source = ReadLevelFile(levelFileOverride);
    if (!source) {
      log.Warning("Level " + std::to_string(saveLevel) + ": the level file \"" + levelFileOverride +
                  "\" cannot be read; the level is built empty");
      Announce(e, report);
      return;
    }
  } else {
    source = FindLevelText(e.resources(), name, saveLevel);
  }
  if (!source) {
    // Past level 100 the cycle names a second file that was looked for too.
    const std::string cycled = levelString + std::to_string(LevelFileNumber(saveLevel));
    log.Warning("Level " + std::to_string(saveLevel) + ": there is no level file \"Data/" + name + "\"" +
                (cycled != name ? " (nor \"Data/" + cycled + "\")" : "") + "; the level is built empty");
    Announce(e, report);
    return;
  }
  // The file really used, which differs from the name asked for when the cycle chose it: level 101
  // without its own file reports "Level_4".
  report.file = source->file;
  const std::string where = "Level file \"" + source->file + "\": ";

  std::vector<std::string> faults;
  std::vector<MapData> records = JsonHelper::FromJson<MapData>(source->text, &faults);
  for (const std::string& fault : faults) {
    // JsonHelper starts a fault about a single record with "record "; its other faults mean that
    // no record was read at all. Changing that prefix there would make this test add the wrong
    // ending.
    const bool wholeFile = fault.rfind("record ", 0) != 0;
    log.Warning(where + fault + (wholeFile ? "; the level is built empty" : ""));
  }

  e.BuildBatch([&] {
    for (const MapData& r : records) {
      const Quat rotation = RecordRotation(r.Rot);
      switch (KindOf(r.Type)) {
        case RecordKind::Domino: {
          const int index = DominoTemplateIndex(r.name);
          // dominoPrefab is filled elsewhere and may hold fewer than twelve entries or a null one,
          // so a well-formed name can still end in the skip below.
          const Template* prefab =
              index >= 0 && static_cast<size_t>(index) < dominoPrefab.size() ? dominoPrefab[index] : nullptr;
          if (!prefab) {
            log.Warning(where + "domino \"" + r.name +
                        "\" is not one of the twelve domino templates; skipped");
            break;
          }
          Object* domino = e.Instantiate(prefab);
          dominoObject.emplace_back(domino);
          if (auto* force = domino->GetComponent<ConstantForce>()) force->force = forceInit;
          domino->SetActive(false);
          domino->transform().SetPositionAndRotation(r.Pos, rotation);
          if (auto* settings = domino->GetComponent<RecordSettings>()) settings->TakeSettings(r);
          domino->SetActive(true);
          ++d;
          // Counted only once the domino is placed. GameCompleteCount ends the play when
          // playCompleteCount equals gameCompleteCount, so counting a skipped record would leave
          // the play waiting for a domino that is not there.
          dominoDestroyCount = d;
          ++gameCompleteCount;
          break;
        }
        case RecordKind::Obstacle: {
          const std::string path = "Obstacle/" + r.name;
          // Asked before loading, so an unknown name costs one log line and its record while the
          // rest of the level is still built.
          if (!e.resources().HasTemplate(path)) {
            log.Warning(where + "obstacle \"" + r.name + "\" has no template under \"Obstacle/\"; skipped");
            break;
          }
          Object* obstacle = e.Instantiate(e.resources().LoadTemplate(path));
          obstacleObject.emplace_back(obstacle);
          obstacle->SetActive(false);
          obstacle->transform().SetPositionAndRotation(r.Pos, rotation);
          // Position and rotation are pushed together, one pair for each obstacle placed, so both
          // lists share an index. The rotation kept is the record's own, not the result of
          // RecordRotation.
          tempObstaclePos.push_back(r.Pos);
          tempObstacleRot.push_back(r.Rot);
          if (auto* settings = obstacle->GetComponent<RecordSettings>()) settings->TakeSettings(r);
          obstacle->SetActive(true);
          ++o;
          break;
        }
        case RecordKind::Dia: {
          if (!dia) {
            log.Warning(where + "the scene gives no dia template; a dia is skipped");
            break;
          }
          Object* pickup = e.Instantiate(dia);
          diaObject.emplace_back(pickup);
          pickup->SetActive(false);
          pickup->transform().SetPositionAndRotation(r.Pos, rotation);
          tempDiaPos.push_back(r.Pos);
          tempDiaRot.push_back(r.Rot);
          if (Object* model = pickup->GetChild(0)) model->SetActive(true);
          pickup->SetActive(true);
          // Complete compares gameDiaCount with this total, so a skipped dia must not raise it.
          // With 3 placed, a count of 3 pays 3 on top of the level pay, and a count of 4 pays no
          // bonus.
          ++playDiaCount;
          ++k;
          break;
        }
        case RecordKind::Ticket: {
          if (!ticket) {
            log.Warning(where + "the scene gives no ticket template; a ticket is skipped");
            break;
          }
          Object* pickup = e.Instantiate(ticket);
          ticketObject.emplace_back(pickup);
          pickup->SetActive(false);
          pickup->transform().SetPositionAndRotation(r.Pos, rotation);
          tempTicketPos.push_back(r.Pos);
          tempTicketRot.push_back(r.Rot);
          if (Object* model = pickup->GetChild(0)) model->SetActive(true);
          pickup->SetActive(true);
          ++t;
          break;
        }
        // Types from 500 up land here: nothing is built, counted or logged.
        case RecordKind::Ignored:
          break;
      }
    }
  });

  report.dominos = d;
  report.obstacles = o;
  report.dia = k;
  report.tickets = t;
  Announce(e, report);
}

}  // namespace cf
