/*
 * Registers the game's two scenes and builds them in code: a small loading scene, and the game
 * scene with its camera, field, interface and controllers. The game scene is built from the bottom
 * up, since later parts take pointers to earlier ones: the interface comes before the shop, and
 * the shop and the ball and domino lists before the game controller. The ads and sound are created
 * after that controller because they depend on what it has done at its start. Last, callbacks in
 * GameLinks join the game controller to the parts it drives and to their share of the save record.
 */
#include <glm/gtc/quaternion.hpp>

#include "content/field.h"
#include "content/kit.h"
#include "content/scenes.h"
#include "content/templates.h"
#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/shop_grid.h"
#include "economy/shop_manager.h"
#include "economy/ticket_event_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/ball_list.h"
#include "game/game_manager.h"
#include "game/loading_scene_manager.h"
#include "game/project_names.h"
#include "game/resolution_controller.h"
#include "playfield/fence.h"
#include "playfield/fence_light.h"
#include "shell/mobile_noti_manager.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"
#include "shell/vibration.h"

namespace cf::content {

using namespace field;

namespace {

// A rotation whose forward (+z) looks from one point at another, keeping +x to the right.
Quat LookAt(Vec3 from, Vec3 at) {
  // The three axes become the columns of a rotation matrix. The points must differ and the view
  // must not be straight up or down, or a zero vector would be normalized. The game camera looks
  // along (0, -17.5, 17), about 46 degrees downwards, which gives exactly +x as its right.
  Vec3 f = Normalized(at - from);
  Vec3 r = Normalized(glm::cross(Vec3(0, 1, 0), f));
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::quat_cast(m);
}

// The collider and the mesh take the same size, so what is seen is what is hit. The position is
// the centre of the box, not its base.
Object& Solid(Engine& e, const std::string& name, Object* parent, Vec3 position, Vec3 size, Material look) {
  Object& o = e.CreateObject(name, parent);
  o.transform().SetPosition(position);
  o.AddComponent<BoxCollider>().size = size;
  o.AddComponent<MeshRenderer>(Mesh::Box(size), std::move(look));
  return o;
}

// One mesh of four strips running round the top of the fences.
std::shared_ptr<Mesh> FenceRing(float halfWidth, float halfDepth, float strip, float height) {
  // The strips along x are longer by one strip width and those along z shorter by one, so they
  // meet at the corners without overlapping. With half depth 9.15 and strip 0.18, a side strip
  // ends at z = 9.06, just where the cross strip begins.
  auto ring = std::make_shared<Mesh>();
  struct Piece {
    Vec3 centre, size;
  } pieces[] = {
      {{0, 0, halfDepth}, {2 * halfWidth + strip, height, strip}},
      {{0, 0, -halfDepth}, {2 * halfWidth + strip, height, strip}},
      {{halfWidth, 0, 0}, {strip, height, 2 * halfDepth - strip}},
      {{-halfWidth, 0, 0}, {strip, height, 2 * halfDepth - strip}},
  };
  for (auto& p : pieces) {
    auto box = Mesh::Box(p.size);
    // Each box numbers its vertices from zero, so its indices are shifted by the vertices already
    // in the ring. The count must be taken before this box's own vertices are added.
    const uint32_t base = static_cast<uint32_t>(ring->vertices.size());
    for (Vertex v : box->vertices) {
      v.position += p.centre;
      ring->vertices.push_back(v);
    }
    for (uint32_t i : box->indices) ring->indices.push_back(base + i);
  }
  ring->Touch();
  return ring;
}

// The shop's pictures (resources/Sprites/Shop, made by chainfall-shop-pictures), its item templates
// and the parts of the two shop screens it fills.
void WireShop(Engine& e, ShopManager& shop, UiManager& screens) {
  // Pads to two digits to match the picture names: 7 gives "07" and 12 gives "12". The lists are
  // filled in item order, so a picture's position is its item's number.
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int n = 0; n < kCommonBallCount; ++n) {
    shop.ballItemImage.push_back("Sprites/Shop/Ball" + two(n));
    shop.ballItemGrayImage.push_back("Sprites/Shop/Ball" + two(n) + "Gray");
  }
  for (int n = 0; n < kUniqueBallCount; ++n) {
    shop.uniqueBallItemImage.push_back("Sprites/Shop/Unique" + two(n));
    shop.uniqueBallItemGrayImage.push_back("Sprites/Shop/Unique" + two(n) + "Gray");
  }
  for (int n = 0; n < kDominoCount; ++n) {
    shop.dominoItemImage.push_back("Sprites/Shop/Domino" + two(n));
    shop.dominoItemGrayImage.push_back("Sprites/Shop/Domino" + two(n) + "Gray");
  }
  shop.diaIcon = kit::kIconGem;
  shop.AdFreeIcon = "Sprites/Shop/AdFree";
  shop.slotFrame = {"Sprites/Shop/SlotFrame", "Sprites/Shop/SlotSelected"};
  shop.ballItemFrame = e.resources().LoadTemplate(kBallItemPath);
  shop.dominoItemFrame = e.resources().LoadTemplate(kDominoItemPath);
  Object* ballShop = screens.ballShop.Get();
  Object* dominoShop = screens.dominoShop.Get();
  // A null parent gives a null child, so the nested lookups below pass a missing screen through as
  // null instead of failing.
  auto childOf = [](Object* o, size_t k) { return o ? o->GetChild(k) : nullptr; };
  // The child numbers here and below follow the order in which the interface builds the shop
  // screens. Adding or moving a child there means changing them here.
  shop.commonBallShopContent = childOf(childOf(ballShop, 5), 0);
  shop.uniqueBallShopContent = childOf(childOf(ballShop, 6), 0);
  shop.ballBuyObject = childOf(ballShop, 7);
  shop.dominoShopContent = childOf(childOf(dominoShop, 3), 0);
  shop.dominoBuyObject = childOf(dominoShop, 4);
}

// The calendar's twenty days and its pictures (resources/Sprites/Bonus and the shop's dia).
void WireDailyBonus(DailyBonusManager& bonus) {
  // One entry for each day in order: day 3 is the first "BALL" and day 5 the first "SECRET". The
  // amounts are text too, so the whole list has one type.
  bonus.dailyBonusContents = {"100",    "200",  "BALL",   "300",  "SECRET", "400",   "500",
                              "BALL",   "600",  "SECRET", "700",  "800",    "BALL",  "900",
                              "SECRET", "1000", "1200",   "BALL", "1500",   "SECRET"};
  bonus.contentsIcon = {"Sprites/Bonus/Secret", kit::kIconGem, "Sprites/Bonus/Ball"};
  bonus.slotCover = {"Sprites/Bonus/Cover", "Sprites/Bonus/Claimed", "Sprites/Bonus/Today"};
  if (Object* icon = bonus.popupRewardIcon.Get())
    if (auto* picture = icon->GetComponent<Image>()) picture->sprite = kit::kIconGem;
}

}  // namespace

// Layer names are defined here because the game scene looks its layers up by name. The scene
// builders are only handed over, not run.
void RegisterContent(Engine& engine) {
  DefineGameLayers(engine.layers());
  RegisterTemplates(engine);
  engine.RegisterScene(kLoadingScene, BuildLoadingScene);
  engine.RegisterScene(kGameScene, BuildGameScene);
}

void BuildLoadingScene(Engine& e) {
  Object& camera = e.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  auto& cam = camera.AddComponent<Camera>();
  cam.backgroundColor = Color{0.06f, 0.07f, 0.1f, 1};
  Object& loader = e.CreateObject("LoadingSceneManager");
  loader.AddComponent<LoadingSceneManager>();
}

void BuildGameScene(Engine& e) {
  // RegisterContent registers the templates as well, so this call has to be harmless when
  // repeated.
  RegisterTemplates(e);  // a scene built on its own finds its templates too
  const Layers& layers = e.layers();

  // ---- The camera, fitted to 9:16 with bands -----------------------------------------------------
  Object& cameraObject = e.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  const Vec3 eye(0, 17.5f, -16.5f);
  cameraObject.transform().SetPositionAndRotation(eye, LookAt(eye, Vec3(0, 0, 0.5f)));
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 50;
  camera.backgroundColor = Color{0.08f, 0.09f, 0.14f, 1};
  auto& fitter = cameraObject.AddComponent<ResolutionController>();
  fitter.standard_resolution = Vec2(1080, 1920);
  fitter.camera = &camera;
  fitter.isLandScape = false;

  // ---- The field ----------------------------------------------------------------------------------
  Material floorLook;
  floorLook.color = Color{0.22f, 0.24f, 0.3f, 1};
  floorLook.smoothness = 0.6f;
  // The floor reaches under the fences to their outer faces: 2 x 4.5 + 2 x 0.3 = 9.6 wide and 18.6
  // deep.
  const float outerWidth = 2 * kFieldHalfWidth + 2 * kFenceThickness;
  const float outerDepth = 2 * kFieldHalfDepth + 2 * kFenceThickness;
  // The centre lies half a thickness below kFloorTop, at y = 0.25, which puts the upper face at
  // exactly 0.5.
  Object& floor = Solid(e, "Floor", nullptr, Vec3(0, kFloorTop - kFloorThickness / 2, 0),
                        Vec3(outerWidth, kFloorThickness, outerDepth), floorLook);
  floor.tag = tags::kTile;
  floor.layer = layers.NameToLayer("Floor");
  floor.GetComponent<BoxCollider>()->material.friction = 0.4f;

  Object& fences = e.CreateObject("Fences");
  Material fenceLook;
  fenceLook.color = Color{0.62f, 0.66f, 0.76f, 1};
  fenceLook.smoothness = 0.5f;
  const float fenceY = kFloorTop + kFenceHeight / 2;
  // Fence centres lie half a thickness outside the field, at 4.65 and 9.15, so the inner faces
  // stand exactly on the field's limits of 4.5 and 9.
  const float xEdge = kFieldHalfWidth + kFenceThickness / 2, zEdge = kFieldHalfDepth + kFenceThickness / 2;
  // The far and near fences take the full outer width and fill the corners; the side fences are 18
  // long and fit between them, so no two boxes overlap.
  struct FenceSpec {
    const char* name;
    Vec3 position, size;
  } fenceSpecs[] = {
      {"Fence_Far", {0, fenceY, zEdge}, {outerWidth, kFenceHeight, kFenceThickness}},
      {"Fence_Near", {0, fenceY, -zEdge}, {outerWidth, kFenceHeight, kFenceThickness}},
      {"Fence_Left", {xEdge, fenceY, 0}, {kFenceThickness, kFenceHeight, 2 * kFieldHalfDepth}},
      {"Fence_Right", {-xEdge, fenceY, 0}, {kFenceThickness, kFenceHeight, 2 * kFieldHalfDepth}},
  };
  for (auto& f : fenceSpecs) {
    Object& fence = Solid(e, f.name, &fences, f.position, f.size, fenceLook);
    fence.layer = layers.NameToLayer("Fence");
    fence.GetComponent<BoxCollider>()->material.bounciness = 0.3f;
    fence.AddComponent<Fence>();
  }

  Object& fenceLightObject = e.CreateObject("FenceLight");
  // The fences end at y = 1.3 and the ring is 0.06 high, so raising its centre by 0.03 rests it on
  // top of them.
  fenceLightObject.transform().SetPosition(Vec3(0, kFloorTop + kFenceHeight + 0.03f, 0));
  Color glow{0, 37 / 255.0f, 1, 1};
  // The strip is 0.18 wide, narrower than the fence below it. The ring has no collider, so it does
  // not affect the ball.
  fenceLightObject.AddComponent<MeshRenderer>(FenceRing(xEdge, zEdge, kFenceThickness * 0.6f, 0.06f),
                                              Material::Glow(glow, glow, 1.0f, glow, 1.0f));
  auto& fenceLight = fenceLightObject.AddComponent<FenceLight>();

  // Anything that leaves the field falls into this zone and ends the play.
  Object& outOfField = e.CreateObject("GameOverZone");
  outOfField.layer = layers.NameToLayer("GameOver");
  // The zone spans y from -5 to -3, clear of the floor's underside at 0. It is far wider than the
  // field, 60 x 80 against 9.6 x 18.6, to catch objects that fly off at speed. As a trigger it
  // reports them without stopping them.
  outOfField.transform().SetPosition(Vec3(0, -4, 0));
  auto& zone = outOfField.AddComponent<BoxCollider>();
  zone.size = Vec3(60, 2, 80);
  zone.isTrigger = true;

  // ---- The controllers ----------------------------------------------------------------------------
  Interface ui = BuildInterface(e);
  // Used without a test from here on, so the interface must supply a screen manager that carries a
  // UiManager.
  auto* screens = ui.screenManager->GetComponent<UiManager>();

  Object& shopObject = e.CreateObject("ShopManager");
  auto& shop = shopObject.AddComponent<ShopManager>();
  // One price for each item, by item number. The first common ball and the first domino cost 0,
  // while every unique ball has a price.
  shop.ballPrice.assign(kCommonBallCount, 200);
  shop.ballPrice[0] = 0;
  shop.uniqueBallPrice.assign(kUniqueBallCount, 1000);
  shop.dominoPrice.assign(kDominoCount, 300);
  shop.dominoPrice[0] = 0;
  screens->shopManager = &shop;
  // Needs the ball and domino shop screens that the interface has already put in the UiManager.
  WireShop(e, shop, *screens);

  Object& gameObject = e.CreateObject("GameManager");
  auto& balls = gameObject.AddComponent<BallList>();
  for (int n = 0; n < kCommonBallCount; ++n)
    balls.commonBallList.push_back(e.resources().LoadTemplate(CommonBallPath(n)));
  // Unique balls follow the common ones in the same list, so unique ball n is at index
  // kCommonBallCount + n. Changing the order of these two loops would change which ball an index
  // means.
  for (int n = 0; n < kUniqueBallCount; ++n)
    balls.commonBallList.push_back(e.resources().LoadTemplate(UniqueBallPath(n)));
  auto& dominoList = gameObject.AddComponent<DominoList>();
  for (int n = 0; n < kDominoCount; ++n)
    dominoList.commonDominoList.push_back(e.resources().LoadTemplate(DominoPath(n)));

  auto& game = gameObject.AddComponent<GameManager>();
  Object* publicUi = screens->publicUi.Get();
  // The public interface is also read by child position: child 2 holds the level text, and child 1
  // is the dia counter, whose own child 1 is the number.
  game.LevelText = publicUi->GetChild(2)->GetComponent<Text>();
  game.DiaText = publicUi->GetChild(1)->GetChild(1)->GetComponent<Text>();
  game.uiManager = screens;
  game.dominos = &dominoList;
  game.dia = e.resources().LoadTemplate(kDiaPath);
  game.ticket = e.resources().LoadTemplate(kTicketPath);
  game.playerList = &balls;
  // The calendar and the ticket event may be absent from the interface; each use of them here is
  // tested, and the matching fields are then left unset.
  if (ui.dailyBonus) game.DailyBonusManager = ui.dailyBonus->GetComponent<DailyBonusManager>();
  game.ShopManager = &shop;
  game.fenceLight = &fenceLight;
  game.ticketEvent = ui.ticketEvent;
  game.ticketImg1 = kTicketFullSprite;
  game.ticketImg2 = kTicketEmptySprite;
  if (game.DailyBonusManager) {
    game.DailyBonusManager->uiManager = screens;
    game.DailyBonusManager->shopManager = &shop;
    game.DailyBonusManager->publicui = publicUi;
    WireDailyBonus(*game.DailyBonusManager);
  }
  if (ui.ticketEvent)
    if (auto* board = ui.ticketEvent->GetComponent<TicketEventManager>()) {
      board->shopManager = &shop;
      board->mainCamera = &cameraObject;
      board->diaTextUi = publicUi->GetChild(1);
    }
  // The ads start after the game controller, which knows by then whether this is a development
  // build (test ad units).
  Object& adObject = e.CreateObject("Admob");
  auto& ads = adObject.AddComponent<Admob>();
  ads.rewardTexts = {"250 DIA", "300 DIA", "350 DIA", "NEW BALL", "+1 TICKET", "LEVEL SKIP", "UNIQUE BALL"};
  ads.rewardImages = {kit::kIconGem, kTicketFullSprite};
  ads.rewardedUi = ui.rewardPanel;
  ads.uiManager = screens;
  if (ui.dailyBonus) {
    ads.dailyBonusUi = ui.dailyBonus->GetChild(0);
    ads.popUpUi = ui.dailyBonus->GetChild(1);
  }
  ads.screenImage = ui.adCover;
  ads.ShopManager = &shop;
  if (ui.ticketEvent) ads.ticketEventManager = ui.ticketEvent->GetComponent<TicketEventManager>();
  ads.mainCamera = &cameraObject;
  // The sound controller comes after the game controller, so that it starts after the save is
  // loaded and applies the saved music and sound settings (a first run keeps the ones given here).
  Object& soundObject = e.CreateObject("SoundManager");
  Object& musicObject = e.CreateObject("MusicPlayer", &soundObject);
  // Music and effects have a source each, so the music's half volume leaves the effects alone.
  auto& musicPlayer = musicObject.AddComponent<AudioSource>();
  musicPlayer.volume = 0.5f;
  Object& effectsObject = e.CreateObject("SoundPlayer", &soundObject);
  auto& effectsPlayer = effectsObject.AddComponent<AudioSource>();
  auto& sound = soundObject.AddComponent<SoundManager>();
  sound.musicPlayer = &musicPlayer;
  SoundManager::EditorFields clips;
  clips.soundPlayer = &effectsPlayer;
  clips.music = AudioClip::Load(e, kMusicClip);
  // The effects keep the order of kEffectClips, and the effects array must have room for all of
  // them.
  for (size_t k = 0; k < kEffectClips.size(); ++k) clips.effects[k] = AudioClip::Load(e, kEffectClips[k]);
  sound.SetEditorFields(clips);
  sound.musicEnable = true;
  sound.soundEnable = true;

  // What the game controller and the level flow make the parts above them do, and the parts of the
  // save record those parts keep.
  GameLinks& links = game.links;
  links.playEffect = [](int effect) { SoundManager::PlayEffectIfSoundOn(effect); };
  links.showScreenAd = [](int type) {
    // The instance is looked up when the ad is asked for, not when the scene is built. The
    // coroutine is started on the ad object itself, and without one the request does nothing.
    if (Admob* admob = Admob::Instance()) admob->StartCoroutine(admob->ShowScreenAd(type));
  };
  // The callbacks hold a Ref rather than a bare pointer and test it on each call, so a call made
  // when the target is gone is simply ignored. The shop and fence light callbacks below work the
  // same way.
  Ref<DailyBonusManager> calendar = game.DailyBonusManager;
  links.openDailyBonus = [calendar] {
    if (calendar) calendar->object().SetActive(true);
  };
  Ref<ShopManager> grids(&shop);
  links.rebuildShop = [grids] {
    if (grids) grids->ItemSetting();
  };
  Ref<FenceLight> light(&fenceLight);
  links.fenceLightOff = [light] {
    if (light) light->LightOff();
  };
  links.fenceLightOn = [light] {
    if (light) light->SetColor();
  };
  // Each saved part is a pair: the first function writes into the save record, the second reads
  // from it. Both must cover the same fields, or a setting would be lost between runs. Without an
  // ad object the record's counter is left as it was.
  links.savedParts.push_back({[](SaveData& d) {
                                if (Admob* admob = Admob::Instance()) d.rewardCounter = admob->rewardCount;
                              },
                              [](const SaveData& d) {
                                if (Admob* admob = Admob::Instance()) admob->rewardCount = d.rewardCounter;
                              }});
  links.savedParts.push_back({[](SaveData& d) {
                                if (const SoundManager* s = SoundManager::Instance.Get()) {
                                  d.music = s->musicEnable;
                                  d.sound = s->soundEnable;
                                }
                                // Vibration is a static setting, so it is saved and restored even
                                // when there is no sound controller.
                                d.haptic = Vibration::vibrateEnable;
                              },
                              [](const SaveData& d) {
                                if (SoundManager* s = SoundManager::Instance.Get()) {
                                  s->soundEnable = d.sound;
                                  s->musicEnable = d.music;
                                }
                                Vibration::vibrateEnable = d.haptic;
                              }});

  // The daily reminder: scheduled anew each time the scene starts.
  Object& notificationObject = e.CreateObject("MobileNotiManager");
  // Both platforms' components are added in every build.
  notificationObject.AddComponent<MobileNotiManagerAND>();
  notificationObject.AddComponent<MobileNotiManagerIOS>();
  (void)camera;
}

}  // namespace cf::content
