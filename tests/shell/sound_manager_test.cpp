// The sound controller: effect numbers to clips, the effects player's mute, the music player's
// loop, the one controller across scene loads, and the saved settings applied at start.
#include <gtest/gtest.h>

#include "game/trace.h"
#include "tests/shell/shell_world.h"

namespace cf {
namespace {

using namespace shell_test;

// A bare engine with the sound recorder and one sound controller wired as the game scene wires it.
class SoundRig {
 public:
  // One frame runs before the constructor returns, so a test meets a controller that has already
  // started and applied its flags to both players.
  explicit SoundRig(bool musicOn = false, bool soundOn = false) {
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    engine = std::make_unique<Engine>(std::move(setup));
    audio = &engine->AddModule<AudioSystem>(AudioSystem::Output::Recorder);
    manager = Make("SoundManager", musicOn, soundOn);
    Frame();
  }
  ~SoundRig() {
    // The engine is reset by hand because members are destroyed only after this body ends, which
    // would be after the Instance reset. Instance is static and outlives the rig; left set, it
    // would carry over into the next rig of the same process.
    engine.reset();
    SoundManager::Instance.Reset();
  }

  // Returns the controller just made, even when another one already holds Instance. Such a copy
  // removes its object by the next frame, so the pointer must not be used after that.
  SoundManager* Make(const std::string& name, bool musicOn, bool soundOn) {
    SoundManager* made = nullptr;
    engine->BuildBatch([&] {
      Object& root = engine->CreateObject(name);
      auto& music = engine->CreateObject("MusicPlayer", &root).AddComponent<AudioSource>();
      auto& effects = engine->CreateObject("SoundPlayer", &root).AddComponent<AudioSource>();
      auto& sound = root.AddComponent<SoundManager>();
      sound.musicPlayer = &music;
      SoundManager::EditorFields fields;
      fields.soundPlayer = &effects;
      fields.music = AudioClip::Load(*engine, content::kMusicClip);
      // The slots in the fields set the bound, so kEffectClips needs at least as many entries.
      for (size_t k = 0; k < fields.effects.size(); ++k)
        fields.effects[k] = AudioClip::Load(*engine, content::kEffectClips[k]);
      sound.SetEditorFields(fields);
      sound.musicEnable = musicOn;
      sound.soundEnable = soundOn;
      made = &sound;
    });
    return made;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
  }
  AudioSource& effects() { return *manager->effectsPlayer(); }
  AudioSource& music() { return *manager->musicPlayer.Get(); }
  // Needs at least one recorded sound, since back() on an empty list is undefined. The tests
  // assert the count before they call it.
  const PlayedSound& Last() { return audio->played().back(); }

  std::unique_ptr<Engine> engine;
  AudioSystem* audio = nullptr;
  // Set once by the constructor: a later call to Make leaves it on the first controller.
  SoundManager* manager = nullptr;
};

TEST(SoundEffects, EachEffectNumberPlaysItsClipAsAOneShotAtFullVolume) {
  struct Case {
    int type;
    const char* clip;
  } cases[] = {{1, "Sound/Domino"},     {2, "Sound/Obstacle"},     {3, "Sound/Button"},
               {4, "Sound/LevelClear"}, {5, "Sound/LevelFail"},    {6, "Sound/RewardPop"},
               {7, "Sound/TicketPop"},  {8, "Sound/TicketButton"}, {9, "Sound/Coin"},
               {10, "Sound/Ticket"},    {11, "Sound/TicketBall"}};
  SoundRig rig(false, true);
  for (const Case& c : cases) {
    const size_t before = rig.audio->played().size();
    // No frame runs between this call and the check, so the play has to be recorded within the
    // call itself.
    rig.manager->PlayDominoEffectSound(c.type);
    ASSERT_EQ(rig.audio->played().size(), before + 1) << "effect " << c.type;
    const PlayedSound& p = rig.Last();
    EXPECT_EQ(p.clip, c.clip) << "effect " << c.type;
    EXPECT_EQ(p.source, "SoundPlayer");
    EXPECT_TRUE(p.oneShot);
    EXPECT_FLOAT_EQ(p.volume, 1.0f);
    EXPECT_FALSE(p.mute);
  }
  // They layer: every one is still playing over the others.
  EXPECT_TRUE(rig.effects().isPlaying());
}

TEST(SoundEffects, ShippedClipsAreShortReadableWavFiles) {
  EngineSetup setup;
  setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
  // No AudioSystem is added: loading a clip takes only the engine and its resources folder.
  Engine engine(std::move(setup));
  for (const char* path : content::kEffectClips) {
    auto clip = AudioClip::Load(engine, path);
    ASSERT_TRUE(clip) << path;
    EXPECT_GT(clip->length, 0.04f) << path;
    EXPECT_LT(clip->length, 1.0f) << path;
    EXPECT_LT(clip->wav.size(), 20000u) << path;
  }
  auto music = AudioClip::Load(engine, content::kMusicClip);
  ASSERT_TRUE(music);
  // Accepts 3.99 to 4.01. The loop test below counts on this length, because its 300 frames at
  // 1/60 s must run past the clip's end.
  EXPECT_NEAR(music->length, 4.0f, 0.01f);
}

TEST(SoundEffects, NumbersOutsideOneToElevenPlayNothingButStillUnmute) {
  for (int type : {0, 12, -1, 100}) {
    // Each number gets a new rig, because the call under test clears the mute and the precondition
    // below would fail on the second round.
    SoundRig rig(false, false);
    ASSERT_TRUE(rig.effects().mute);
    const size_t before = rig.audio->played().size();
    rig.manager->PlayDominoEffectSound(type);
    EXPECT_EQ(rig.audio->played().size(), before) << type;
    // The mute is cleared although soundEnable is false and the number has no clip, so unmuting
    // depends on neither.
    EXPECT_FALSE(rig.effects().mute) << type;
  }
}

TEST(SoundEffects, SwitchingSoundOffMutesAPlayingEffectAndOnAgainDoesNotRestartIt) {
  SoundRig rig(false, true);
  rig.manager->PlayDominoEffectSound(4);
  const size_t played = rig.audio->played().size();
  // This frame and the one after muting add up to 2/60 s, about 0.033 s. That is within the 0.04 s
  // every shipped effect exceeds, so the clip cannot have run out by itself when isPlaying is
  // checked.
  rig.Frame();
  rig.manager->soundEnable = false;
  rig.manager->SoundEnable();
  EXPECT_TRUE(rig.effects().mute);
  rig.Frame();
  EXPECT_TRUE(rig.effects().isPlaying()) << "a muted player goes on playing, silently";
  rig.manager->soundEnable = true;
  rig.manager->SoundEnable();
  EXPECT_FALSE(rig.effects().mute);
  rig.Frame();
  EXPECT_EQ(rig.audio->played().size(), played) << "nothing started again";
}

TEST(SoundMusic, StartAppliesTheFlagsTheControllerHolds) {
  {
    // Each rig has its own block: the first must be gone and Instance cleared before the second is
    // built, or the second would count as a copy and remove itself.
    SoundRig rig(true, true);
    ASSERT_FALSE(rig.audio->played().empty());
    EXPECT_EQ(rig.audio->played().front().clip, "Sound/Music");
    EXPECT_TRUE(rig.music().isPlaying());
    EXPECT_FALSE(rig.effects().mute);
  }
  {
    SoundRig rig(false, false);
    EXPECT_TRUE(rig.audio->played().empty());
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_TRUE(rig.music().mute);
    EXPECT_FALSE(rig.music().loop);
    EXPECT_TRUE(rig.effects().mute);
  }
}

TEST(SoundMusic, MusicOnLoopsItHeardAndOffStopsItFromItsBeginningNextTime) {
  SoundRig rig(false, false);
  rig.manager->musicEnable = true;
  rig.manager->MusicEnable();
  ASSERT_EQ(rig.audio->played().size(), 1u);
  EXPECT_EQ(rig.Last().clip, "Sound/Music");
  EXPECT_EQ(rig.Last().source, "MusicPlayer");
  EXPECT_TRUE(rig.Last().loop);
  EXPECT_FALSE(rig.Last().mute);
  EXPECT_FALSE(rig.Last().oneShot);
  rig.Frame(60 * 5);  // past the clip's 4 s: a loop goes on
  EXPECT_TRUE(rig.music().isPlaying());

  rig.manager->musicEnable = false;
  rig.manager->MusicEnable();
  EXPECT_FALSE(rig.music().isPlaying());
  EXPECT_FALSE(rig.music().loop);
  EXPECT_TRUE(rig.music().mute);

  rig.Frame(30);
  // musicEnable is still false here: PlayMusic starts the player without regard to the flag.
  rig.manager->PlayMusic();
  ASSERT_EQ(rig.audio->played().size(), 2u) << "the music starts again, from its beginning";
  // The two starts lie 300 + 30 frames apart, so a new play must carry a later time than the
  // first.
  EXPECT_GT(rig.Last().time, rig.audio->played().front().time);
  EXPECT_TRUE(rig.music().isPlaying());
}

TEST(SoundManagerInstance, ASecondControllerRemovesItselfAndTheFirstKeepsItsClipsAndFlags) {
  SoundRig rig(false, true);
  SoundManager* first = rig.manager;
  Ref<Object> secondObject;
  // The copy's flags are the reverse of the first's, so any takeover of settings would show in the
  // checks below.
  SoundManager* second = rig.Make("SoundManager (2)", true, false);
  // The Ref is taken while the object still exists. It turns false once the object is destroyed,
  // whereas the plain pointer would dangle.
  secondObject = &second->object();
  rig.Frame();
  EXPECT_EQ(SoundManager::Instance.Get(), first);
  EXPECT_FALSE(secondObject) << "the copy's object is gone";
  EXPECT_TRUE(first->soundEnable);
  EXPECT_FALSE(first->musicEnable);
  const size_t before = rig.audio->played().size();
  SoundManager::Instance->PlayDominoEffectSound(9);
  ASSERT_EQ(rig.audio->played().size(), before + 1);
  EXPECT_EQ(rig.Last().clip, "Sound/Coin");
  // The copy never started: its music flag played nothing.
  for (const PlayedSound& p : rig.audio->played()) EXPECT_NE(p.clip, "Sound/Music");
}

TEST(SoundManagerInstance, TheControllerSurvivesASceneLoad) {
  SoundRig rig(false, true);
  // The new scene creates no controller, so one found after the load can only be the old one.
  rig.engine->RegisterScene("Other", [](Engine& e) { e.CreateObject("Nothing"); });
  rig.engine->LoadScene("Other");
  rig.Frame(2);
  ASSERT_TRUE(SoundManager::Instance);
  EXPECT_EQ(SoundManager::Instance.Get(), rig.manager);
}

TEST(SoundEffects, TheTraceTellsEachEffectAndEveryMusicSwitch) {
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
  Trace::Enable(true);
  {
    SoundRig rig(true, true);
    rig.manager->PlayDominoEffectSound(9);
    rig.manager->PlayDominoEffectSound(42);
    rig.manager->StopMusic();
  }
  Trace::Enable(false);
  // The sink holds a reference to the local lines, so it is removed before they go out of scope.
  // This comes ahead of the assertions because a failed ASSERT leaves the test at once.
  Trace::SetSink(nullptr);
  // Three lines from four actions: music on at start, effect 9 and music off. Effect 42 has no
  // clip and leaves no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"event\":\"music\",\"on\":true"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"event\":\"sound\",\"effect\":9,\"clip\":\"Sound/Coin\""), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("\"event\":\"music\",\"on\":false"), std::string::npos) << lines[2];
}

// ---- In the game ---------------------------------------------------------------------------------

TEST(SoundInGame, AFirstRunHasMusicAndSoundOnAndTheMusicPlays) {
  TempDir data;
  ShellWorld world(WorldSetup::WithData(data.path));
  EXPECT_TRUE(world.sound().musicEnable);
  EXPECT_TRUE(world.sound().soundEnable);
  EXPECT_TRUE(world.sound().musicPlayer->isPlaying());
  EXPECT_EQ(world.ClipsSince(0, "MusicPlayer"), std::vector<std::string>{"Sound/Music"});
}

TEST(SoundInGame, SavedSettingsAreAppliedToThePlayersAtStart) {
  TempDir data;
  {
    // The inner block ends this world before the next one opens the same folder, while the TempDir
    // outside it keeps the saved files.
    ShellWorld world(WorldSetup::WithData(data.path));
    world.ui().SettingsUiOpen();
    ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 2)->SetIsOn(false);  // music off
    ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 3)->SetIsOn(false);  // sound off
    world.ui().SettingsUiClose();
  }
  ShellWorld world(WorldSetup::WithData(data.path));
  EXPECT_FALSE(world.sound().musicEnable);
  EXPECT_FALSE(world.sound().soundEnable);
  // Counting from 0 also catches music that started and was then stopped, which isPlaying alone
  // would miss.
  EXPECT_TRUE(world.ClipsSince(0, "MusicPlayer").empty()) << "no music after a save with music off";
  EXPECT_FALSE(world.sound().musicPlayer->isPlaying());
  EXPECT_TRUE(world.sound().effectsPlayer()->mute);
  // The toggles show the loaded settings.
  EXPECT_FALSE(ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 2)->isOn());
  // The settings screen was not opened in this world, so the toggles must take the loaded values
  // without it.
  EXPECT_FALSE(ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 3)->isOn());
}

}  // namespace
}  // namespace cf
