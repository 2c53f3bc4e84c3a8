/*
 * Plays one shot in the real game without a window and collects what happened. PreparedField sets
 * the engine up and steps it until the ball is placed; Play then aims the replay, runs the frames
 * to the end and returns the result. That result is filled from three sides: trace lines give
 * launch and bounces, the watcher and its witnesses give flight and touches, and the GameManager
 * gives the final counts. The trace sink and the GameManager's start settings are shared by the
 * whole process, so two fields must not be alive together. The JSON pair carries a result as text.
 */
#include "tools/play_here.h"

#include <nlohmann/json.hpp>

#include "app/desktop_shell.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/platform/shipped_files.h"
#include "game/game_manager.h"
#include "game/project_names.h"
#include "game/trace.h"
#include "playfield/shot_replay.h"
#include "playfield/solutions.h"

namespace cf {

namespace {

// Tells the watcher which obstacle the ball or a domino touched. It has no step of its own and
// changes nothing: contacts are reported to every component of both objects anyway.
class ObstacleWitness : public Component {
 public:
  ObstacleWitness(int index, PlayResult& result) : index_(index), result_(result) {}
  void OnCollisionEnter(const Collision& collision) override {
    if (!collision.gameObject) return;
    const std::string& tag = collision.gameObject->tag;
    // The ball's touch counts at any time, a domino's only while gamePlayChk is set.
    if (tag == tags::kPlayer)
      Note(result_.ballTouched);
    else if (tag == tags::kDomino && GameManager::Instance().gamePlayChk)
      Note(result_.dominoTouched);
  }

 private:
  // An index is listed once however often it is touched, so the list shows the order of first
  // touches.
  void Note(std::vector<int>& list) {
    for (int i : list)
      if (i == index_) return;
    list.push_back(index_);
  }
  int index_;
  PlayResult& result_;
};

// Added after every module of the game: it only reads, after the game's own frame is done.
class PlayWatcher : public Module {
 public:
  PlayWatcher(PlayResult& result, bool recordFlight) : result_(result), recordFlight_(recordFlight) {}
  void RecordFlight(bool on) { recordFlight_ = on; }

  void LateFrame(Engine&) override {
    GameManager* game = GameManager::_instance.Get();
    if (!game) return;
    // The loader appends the obstacles in file order; each gets a witness once it stands.
    for (size_t i = witnessed_; i < game->_obstacleObject().size(); ++i)
      if (Object* o = game->_obstacleObject()[i].Get())
        o->AddComponent<ObstacleWitness>(static_cast<int>(i), result_);
    witnessed_ = game->_obstacleObject().size();
    // Taken once, in the first frame that has dominos, so later changes to these lists do not
    // alter the level's totals.
    if (!counted_ && !game->dominoObject.empty()) {
      result_.dominosInLevel = static_cast<int>(game->dominoObject.size());
      result_.diaInLevel = static_cast<int>(game->_diaObject().size());
      result_.ticketsInLevel = static_cast<int>(game->_ticketObject().size());
      counted_ = true;
    }
    if (game->tempBall) {
      // Overwritten in each frame while the ball exists, so the last value stays. The flight
      // starts once a launch line has set linePower, which leaves out the frames of the drag.
      result_.ballScreenPoint = game->cameraPos;
      if (recordFlight_ && result_.linePower >= 0)
        result_.flight.push_back(game->tempBall->transform().position());
    }
  }

 private:
  PlayResult& result_;
  bool recordFlight_;
  size_t witnessed_ = 0;
  bool counted_ = false;
};

// The trace events that tell how the ball flew.
void ReadTraceLine(const std::string& line, PlayResult& result) {
  // With exceptions off, a broken line gives a discarded value, which is not an object and is
  // dropped below.
  nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
  if (!event.is_object()) return;
  const std::string name = event.value("event", "");
  // The first launch with a power of 0 or more is kept; later ones do not replace it.
  if (name == "launch" && result.linePower < 0) {
    result.linePower = event.value("linePower", -1.0);
  } else if (name == "contact" && !result.reachedDomino) {
    const std::string layer = event.value("layer", "");
    if (layer == "Domino")
      result.reachedDomino = true;
    else if (layer == "Fence" || layer == "Obstacle")
      ++result.bounces;
  }
}

}  // namespace

// The order of the members matters. They are destroyed from the bottom up, so the loop goes before
// the engine it runs on, and the engine before the result that its watcher and witnesses refer to.
// The two plain pointers own nothing.
struct PreparedField::Game {
  PlayResult result;
  std::string error;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FrameLoop> loop;
  ShotReplay* shot = nullptr;
  PlayWatcher* watcher = nullptr;
  bool played = false;
};

PreparedField::PreparedField(const PlayRequest& request, const std::string& dataDir)
    : game_(std::make_unique<Game>()) {
  Game& g = *game_;
  // The command line the game would get, read by the game's own parser.
  std::vector<std::string> args{"--headless", "--shot", request.shot, "--data-dir", dataDir};
  if (!request.resources.empty()) args.insert(args.end(), {"--resources", request.resources});
  if (!request.levelFile.empty())
    args.insert(args.end(), {"--level-file", request.levelFile});
  else
    args.insert(args.end(), {"--level", std::to_string(request.level)});
  ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    // Failures in this constructor are kept as text, not thrown; Play hands the text back without
    // running a frame.
    g.error = parsed.error;
    return;
  }
  AppOptions& o = parsed.options;

  // From here on the steps of the game's main(), in its order.
  EngineSetup setup;
  if (o.resources.empty()) {
    ResourceLookup shipped = FindShippedResources();
    if (shipped.folder.empty()) {
      g.error = shipped.error;
      return;
    }
    setup.resourcesRoot = shipped.folder;
  } else {
    setup.resourcesRoot = o.resources;
  }
  setup.seed = o.seed;
  g.engine = std::make_unique<Engine>(std::move(setup));
  Engine& engine = *g.engine;
  engine.AddModule<PhysicsWorld>();
  if (!o.levelFile.empty()) {
    GameManager::levelFileOverride = o.levelFile;
    // The game plays a level file in a data folder of its own, which it need not sync.
    SetDurableWrites(false);
  }
  if (o.level) GameManager::startLevel = *o.level;
  engine.AddModule<DataFolder>(dataDir);
  BuildSettingsModule::Install(engine);
  Trace::Enable(true);
  // The sink refers to the Game object. That lives on the heap behind game_, so its address stays
  // the same until the destructor has removed the sink.
  Trace::SetSink([&g](const std::string& line) { ReadTraceLine(line, g.result); });
  g.shot = &engine.AddModule<ShotReplay>(*o.shot);
  content::RegisterContent(engine);
  if (!engine.HasScene("Game")) engine.RegisterScene("Game", BuildPreviewScene);
  engine.LoadScene(engine.HasScene(content::kLoadingScene) ? content::kLoadingScene : "Game");
  g.loop = std::make_unique<FrameLoop>(engine, o, dataDir);
  engine.AddModule<DesktopShell>();
  g.loop->escapeQuits = false;
  g.watcher = &engine.AddModule<PlayWatcher>(g.result, request.recordFlight);
  ShotReplay* shot = g.shot;
  g.loop->stopWhen = [shot] { return shot->finished(); };
  // The frames up to the one in which the ball is placed: the replay scripts its drag at the start
  // of the next one.
  auto ballPlaced = [] {
    GameManager* game = GameManager::_instance.Get();
    return game && game->tempBall;
  };
  // The loop also ends when the game stops by itself, so the check after it tells a placed ball
  // from a game that quit early.
  while (!ballPlaced() && g.loop->Step()) {
  }
  if (!ballPlaced()) g.error = "the game placed no ball";
}

PreparedField::~PreparedField() {
  // The destructor's body runs before game_ is freed, so lines traced while the engine is torn
  // down no longer reach the result.
  Trace::SetSink(nullptr);
  Trace::Enable(false);
}

const std::string& PreparedField::error() const {
  return game_->error;
}

PlayResult PreparedField::Play(const std::string& shotText, bool recordFlight) {
  Game& g = *game_;
  if (!g.error.empty() || g.played) {
    PlayResult r;
    r.error = g.error.empty() ? "the field has been played already" : g.error;
    return r;
  }
  // Set before the text is parsed: a shot that cannot be read uses up the field too.
  g.played = true;
  std::string why;
  auto shot = Shot::Parse(shotText, &why);
  if (!shot) {
    g.result.error = why;
    return g.result;
  }
  // The aim has to be in place before the next step, in which the replay scripts its drag from it.
  // It replaces the shot given to the constructor.
  g.shot->Aim(*shot);
  g.watcher->RecordFlight(recordFlight);
  while (g.loop->Step()) {
  }
  PlayResult& result = g.result;
  result.summary = g.shot->Summary();
  result.outcome = ShotReplay::OutcomeName(g.shot->outcome());
  result.endedAt = g.engine->time().time;
  // Read after the last frame, when the counts are final. Without a manager they keep their
  // starting values.
  if (GameManager* game = GameManager::_instance.Get()) {
    result.dominos = game->playCompleteCount;
    result.dia = game->gameDiaCount;
    result.tickets = game->tempClaimTicket;
  }
  return result;
}

PlayResult PlayHere(const PlayRequest& request, const std::string& dataDir) {
  // The same shot text goes in twice: the constructor needs one for the command line, and Play
  // aims with it again.
  PreparedField field(request, dataDir);
  return field.Play(request.shot, request.recordFlight);
}

std::string ResultToJson(const PlayResult& r) {
  nlohmann::json j;
  j["error"] = r.error;
  j["summary"] = r.summary;
  j["outcome"] = r.outcome;
  // Two numbers in braces become an array, here what the shot got and then what the level holds.
  // ResultFromJson reads them by these positions, so both functions must change together.
  j["dominos"] = {r.dominos, r.dominosInLevel};
  j["dia"] = {r.dia, r.diaInLevel};
  j["tickets"] = {r.tickets, r.ticketsInLevel};
  j["endedAt"] = r.endedAt;
  j["linePower"] = r.linePower;
  j["bounces"] = r.bounces;
  j["reachedDomino"] = r.reachedDomino;
  j["ball"] = {r.ballScreenPoint.x, r.ballScreenPoint.y, r.ballScreenPoint.z};
  j["ballTouched"] = r.ballTouched;
  j["dominoTouched"] = r.dominoTouched;
  nlohmann::json flight = nlohmann::json::array();
  for (const Vec3& p : r.flight) flight.push_back({p.x, p.y, p.z});
  j["flight"] = flight;
  return j.dump();
}

PlayResult ResultFromJson(const std::string& text) {
  PlayResult r;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // Text that is no JSON at all ends here; an object with missing or wrongly typed fields ends in
  // the catch below.
  if (!j.is_object()) {
    r.error = "the play's process gave no readable result";
    return r;
  }
  try {
    r.error = j.at("error").get<std::string>();
    r.summary = j.at("summary").get<std::string>();
    r.outcome = j.at("outcome").get<std::string>();
    r.dominos = j.at("dominos").at(0);
    r.dominosInLevel = j.at("dominos").at(1);
    r.dia = j.at("dia").at(0);
    r.diaInLevel = j.at("dia").at(1);
    r.tickets = j.at("tickets").at(0);
    r.ticketsInLevel = j.at("tickets").at(1);
    r.endedAt = j.at("endedAt");
    r.linePower = j.at("linePower");
    r.bounces = j.at("bounces");
    r.reachedDomino = j.at("reachedDomino");
    const auto& b = j.at("ball");
    r.ballScreenPoint = Vec3(b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>());
    r.ballTouched = j.at("ballTouched").get<std::vector<int>>();
    r.dominoTouched = j.at("dominoTouched").get<std::vector<int>>();
    for (const auto& p : j.at("flight"))
      r.flight.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
  } catch (const nlohmann::json::exception& e) {
    // The fields read before the failure are thrown away, so a caller does not get a half-filled
    // result along with the error.
    r = PlayResult{};
    r.error = std::string("the play's process gave a damaged result: ") + e.what();
  }
  return r;
}

}  // namespace cf
