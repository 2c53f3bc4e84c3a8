// Pickups: whatever enters takes them; the dia is counted by the ball or a domino, the ticket counts
// itself, up to the three places of the icon row.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/ui/graphics.h"
#include "shell/ui_manager.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;

// Drops a loose crate onto a point of the field.
Object& DropCrate(PlayWorld& w, float x, float z) {
  // Starts at height 2.5 and falls freely, so callers must run some frames before the crate
  // reaches the pickup. The caller need not keep the returned reference.
  Object& crate = w.engine->CreateObject("Crate");
  crate.transform().SetPosition(Vec3(x, 2.5f, z));
  crate.AddComponent<Rigidbody>().mass = 1;
  crate.AddComponent<BoxCollider>().size = Vec3(0.3f);
  return crate;
}

std::string IconSprite(PlayWorld& w, int k) {
  // Looked up by position: child 9 of publicUi is the icon row.
  Object* row = w.game().uiManager->publicUi->GetChild(9);
  return row->GetChild(k)->GetComponent<Image>()->sprite;
}

TEST(Pickup, DiaTakenByAnyBodyButCountedOnlyByBallOrDomino) {
  PlayWorld w({Pickup(300, 2, 0)});
  w.Start();
  Object& dia = *w.game()._diaObject().at(0);
  DropCrate(w, 2, 0);
  w.Seconds(0.6);
  EXPECT_FALSE(dia.GetChild(0)->activeSelf()) << "the gem hides";
  EXPECT_FALSE(dia.GetComponent<BoxCollider>()->enabled()) << "nothing can take it again";
  EXPECT_TRUE(dia.GetComponent<ParticleSystem>()->isPlaying());
  EXPECT_EQ(w.game().gameDiaCount, 0) << "a crate collects nothing";
  // 1.7 s after the drop in all, enough for the fall and the second during which the burst still
  // plays.
  w.Seconds(1.1);
  EXPECT_FALSE(dia.activeSelf()) << "switched off a second later";
}

TEST(Pickup, TicketTakenByADominoCountsAndFillsItsIcon) {
  PlayWorld w({DominoAt(0, 0), Pickup(400, 0, 0.8f)});
  w.Start();
  // -1 stands for no ticket held, so the first one brings the value to 0.
  ASSERT_EQ(w.game().userTicket, -1);
  // A spin of 4 about x tips the domino's top towards +z, where the ticket lies 0.8 away.
  w.game().dominoObject[0]->GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(4, 0, 0));
  w.Seconds(1.5);
  EXPECT_EQ(w.game().userTicket, 0);
  EXPECT_EQ(w.game().tempClaimTicket, 1);
  EXPECT_EQ(IconSprite(w, 0), w.game().ticketImg1);
  EXPECT_FALSE(w.game()._ticketObject().at(0)->GetChild(0)->activeSelf());
}

TEST(Pickup, TicketWithThreeHeldIsTakenButNotCounted) {
  PlayWorld w({Pickup(400, 2, 0), Pickup(400, -2, 0)});
  w.Start();
  // Two tickets held, set directly and without filling their icons; the first crate brings the
  // third.
  w.game().userTicket = 1;
  DropCrate(w, 2, 0);
  w.Seconds(0.6);
  EXPECT_EQ(w.game().userTicket, 2) << "the third ticket";
  EXPECT_EQ(IconSprite(w, 2), w.game().ticketImg1);
  DropCrate(w, -2, 0);
  w.Seconds(0.6);
  EXPECT_EQ(w.game().userTicket, 2) << "the icon row has three places";
  // Counts the tickets credited in this play, so the fourth, taken but not credited, leaves it at
  // 1.
  EXPECT_EQ(w.game().tempClaimTicket, 1);
  EXPECT_FALSE(w.game()._ticketObject().at(1)->GetChild(0)->activeSelf()) << "it is still taken";
}

}  // namespace
}  // namespace cf
