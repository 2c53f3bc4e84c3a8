// chainfall-shop-pictures: draws the pictures of the shop and the daily bonus calendar from the
// looks of the balls and domino designs, into <folder>/Shop and <folder>/Bonus (the game reads them
// from resources/Sprites). Each ball and design gets a colour picture (owned) and a grey one (not
// owned); the item frames, the price and ad icons, the calendar's covers and icons, and the dia
// and ticket pictures of the top bar are drawn too. Cairo draws them: paths, arcs and gradients.
//
//   chainfall-shop-pictures resources/Sprites
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/looks.h"

namespace {

using cf::Color;
namespace fs = std::filesystem;

constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979323846;

// One picture being drawn: a transparent ARGB surface and its cairo context.
class Picture {
 public:
  explicit Picture(int w = kSize, int h = kSize)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {}
  ~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  cairo_t* cr() const { return cr_; }
  bool Save(const fs::path& file) const {
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, file.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    std::fprintf(stderr, "chainfall-shop-pictures: cannot write %s: %s\n", file.string().c_str(),
                 cairo_status_to_string(status));
    return false;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

Color Scaled(Color c, float k) {
  return Color{std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color Gray(Color c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const float v = 0.25f + 0.35f * l;
  return Color{v, v, v, c.a};
}

void SetColour(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void AddStop(cairo_pattern_t* p, double offset, Color c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// Stops for a colour brightened by k0 at offset 0 to k1 at offset 1, each channel held at full once
// it gets there: a stop at every offset where a channel reaches full, so the blend between stops is
// the shade itself.
void AddShadeStops(cairo_pattern_t* p, Color c, float k0, float k1) {
  std::vector<double> offsets{0, 1};
  for (float channel : {c.r, c.g, c.b})
    if (channel > 0 && k1 != k0) {
      const double t = (1 / channel - k0) / (k1 - k0);
      if (t > 0 && t < 1) offsets.push_back(t);
    }
  std::sort(offsets.begin(), offsets.end());
  for (double t : offsets) AddStop(p, t, Scaled(c, float(k0 + (k1 - k0) * t)));
}

// Two colours meeting at a hard edge halfway along the pattern.
void AddSplitStops(cairo_pattern_t* p, Color first, Color second) {
  AddStop(p, 0, first);
  AddStop(p, 0.5, first);
  AddStop(p, 0.5, second);
  AddStop(p, 1, second);
}

// Fills the current path with the pattern, and lets the pattern go.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// A rectangle of half extents hw x hh about (cx, cy) with corners rounded to `round`.
void RoundedBox(cairo_t* cr, double cx, double cy, double hw, double hh, double round) {
  const double x0 = cx - hw, x1 = cx + hw, y0 = cy - hh, y1 = cy + hh;
  round = std::min({round, hw, hh});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - round, y0 + round, round, -kPi / 2, 0);
  cairo_arc(cr, x1 - round, y1 - round, round, 0, kPi / 2);
  cairo_arc(cr, x0 + round, y1 - round, round, kPi / 2, kPi);
  cairo_arc(cr, x0 + round, y0 + round, round, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Disc(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

// A band `width` wide along the inside of the current path's edge.
void InnerBand(cairo_t* cr, Color colour, double width) {
  cairo_save(cr);
  cairo_clip_preserve(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, 2 * width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A shaded ball with a band of its accent colour when it has one.
void Ball(const cf::content::BallLook& look, bool grey, const fs::path& file, bool& ok) {
  Picture p;
  cairo_t* cr = p.cr();
  const Color main = grey ? Gray(look.main) : look.main;
  const Color accent = grey ? Gray(look.accent) : look.accent;
  const double r = 50, cx = 64, cy = 64;
  if (look.glow && !grey) {
    // A halo of the accent colour, even under the ball and fading out over its last ten pixels.
    Color halo = look.accent, clear = look.accent;
    halo.a = 0.35f;
    clear.a = 0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r + 10);
    AddStop(glow, 0, halo);
    AddStop(glow, r / (r + 10), halo);
    AddStop(glow, 1, clear);
    Disc(cr, cx, cy, r + 10);
    FillWith(cr, glow);
  }
  // Lit from the upper left: brightest at the highlight, darker with the distance from it.
  auto lit = [&](Color c) {
    cairo_pattern_t* light = cairo_pattern_create_radial(cx - 18, cy - 18, 0, cx - 18, cy - 18, 2 * r);
    AddShadeStops(light, c, 1.25f, 0.7f);
    return light;
  };
  Disc(cr, cx, cy, r);
  FillWith(cr, lit(main));
  if (look.band) {
    cairo_save(cr);
    Disc(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy - 9, 2 * r, 18);
    FillWith(cr, lit(accent));
    cairo_restore(cr);
  }
  Disc(cr, cx - 18, cy - 20, 9);
  SetColour(cr, Color{1, 1, 1, grey ? 0.25f : 0.55f});
  cairo_fill(cr);
  ok &= p.Save(file);
}

// A top-to-bottom shade of a colour over the whole picture's height.
cairo_pattern_t* Downwards(Color c, float top, float bottom) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, kSize);
  AddShadeStops(shade, c, top, bottom);
  return shade;
}

// A standing domino: the frame colour with the centre part in front.
void Domino(const cf::content::DominoLook& look, bool grey, const fs::path& file, bool& ok) {
  Picture p;
  cairo_t* cr = p.cr();
  const Color frame = grey ? Gray(look.frame) : look.frame;
  const Color centre = grey ? Gray(look.centre) : look.centre;
  const double hw = 30, hh = 54, round = look.rounded ? 14 : 4;
  RoundedBox(cr, 64, 64, hw, hh, round);
  FillWith(cr, Downwards(frame, 1.1f, 0.8f));
  RoundedBox(cr, 64, 64, hw * look.centreWidth, hh * look.centreHeight, round * 0.6);
  FillWith(cr, Downwards(centre, 1.15f, 0.8f));
  if (look.alternate) {
    RoundedBox(cr, 64, 64, 4, hh * look.centreHeight, 2);
    SetColour(cr, Scaled(frame, 0.8f));
    cairo_fill(cr);
  }
  ok &= p.Save(file);
}

// An item's frame in the shop: a rounded square's rim, `width` thick.
void Frame(Color colour, double width, const fs::path& file, bool& ok) {
  Picture p;
  RoundedBox(p.cr(), 64, 64, 62, 62, 14);
  InnerBand(p.cr(), colour, width);
  ok &= p.Save(file);
}

// The dia: a tall rhombus, its left half in light and its right half in shade.
void Diamond(Color colour, const fs::path& file, bool& ok) {
  Picture p;
  cairo_t* cr = p.cr();
  const double cx = 64, cy = 64, hw = 34 / 0.8, hh = 34 / 0.62;
  cairo_move_to(cr, cx, cy - hh);
  cairo_line_to(cr, cx + hw, cy);
  cairo_line_to(cr, cx, cy + hh);
  cairo_line_to(cr, cx - hw, cy);
  cairo_close_path(cr);
  cairo_pattern_t* sides = cairo_pattern_create_linear(cx - hw, 0, cx + hw, 0);
  AddSplitStops(sides, Scaled(colour, 1.15f), Scaled(colour, 0.85f));
  FillWith(cr, sides);
  ok &= p.Save(file);
}

// A ticket's card: a wide rounded card with a round notch in the middle of each short side.
void TicketCard(cairo_t* cr) {
  const double x0 = 6, x1 = 122, y0 = 10, y1 = 86, round = 10, mid = 48, notch = 12;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - round, y0 + round, round, -kPi / 2, 0);
  cairo_arc_negative(cr, x1, mid, notch, -kPi / 2, kPi / 2);
  cairo_arc(cr, x1 - round, y1 - round, round, 0, kPi / 2);
  cairo_arc(cr, x0 + round, y1 - round, round, kPi / 2, kPi);
  cairo_arc_negative(cr, x0, mid, notch, kPi / 2, -kPi / 2);
  cairo_arc(cr, x0 + round, y0 + round, round, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// A ticket: a held one is filled gold with a tear line, a place without a ticket is only its outline.
void Ticket(bool held, const fs::path& file, bool& ok) {
  Picture p(128, 96);
  cairo_t* cr = p.cr();
  const Color gold{1, 0.78f, 0.2f, 1}, line{0.75f, 0.62f, 0.3f, 1};
  TicketCard(cr);
  if (held) {
    cairo_pattern_t* halves = cairo_pattern_create_linear(0, 0, 0, 96);
    AddSplitStops(halves, Scaled(gold, 1.08f), Scaled(gold, 0.92f));
    FillWith(cr, halves);
    cairo_rectangle(cr, 86, 18, 4, 60);
    SetColour(cr, Scaled(gold, 0.7f));
    cairo_fill(cr);
  } else {
    InnerBand(cr, line, 5);
  }
  ok &= p.Save(file);
}

// A play sign in a rounded square: unlocked by watching an ad.
void AdFree(const fs::path& file, bool& ok) {
  Picture p;
  cairo_t* cr = p.cr();
  RoundedBox(cr, 64, 64, 50, 40, 12);
  SetColour(cr, Color{0.95f, 0.3f, 0.35f, 1});
  cairo_fill(cr);
  cairo_move_to(cr, 52, 40);
  cairo_line_to(cr, 88, 64);
  cairo_line_to(cr, 52, 88);
  cairo_close_path(cr);
  SetColour(cr, Color{1, 1, 1, 1});
  cairo_fill(cr);
  ok &= p.Save(file);
}

// A day's cover on the calendar: a rounded card with a rim of a lighter colour.
void Cover(Color fill, Color edge, const fs::path& file, bool& ok) {
  Picture p(180, 210);
  cairo_t* cr = p.cr();
  RoundedBox(cr, 90, 105, 86, 101, 18);
  SetColour(cr, edge);
  cairo_fill(cr);
  RoundedBox(cr, 90, 105, 80, 95, 14);
  SetColour(cr, fill);
  cairo_fill(cr);
  ok &= p.Save(file);
}

// A box with a question mark: three quarters of a ring, a stem and a dot.
void Secret(const fs::path& file, bool& ok) {
  Picture p;
  cairo_t* cr = p.cr();
  RoundedBox(cr, 64, 64, 48, 48, 12);
  SetColour(cr, Color{0.58f, 0.3f, 0.9f, 1});
  cairo_fill(cr);
  SetColour(cr, Color{1, 1, 1, 1});
  // From the left over the top and round to the bottom, ending square on both sides.
  cairo_arc(cr, 64, 50, 18, kPi, 5 * kPi / 2);
  cairo_set_line_width(cr, 12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
  RoundedBox(cr, 64, 78, 6, 10, 2);
  cairo_fill(cr);
  Disc(cr, 64, 98, 7);
  cairo_fill(cr);
  ok &= p.Save(file);
}

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chainfall-shop-pictures <sprites folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code ec;
  fs::create_directories(root / "Shop", ec);
  fs::create_directories(root / "Bonus", ec);
  bool ok = true;
  const auto& common = cf::content::CommonBallLooks();
  for (size_t n = 0; n < common.size(); ++n) {
    Ball(common[n], false, root / "Shop" / ("Ball" + Two(int(n)) + ".png"), ok);
    Ball(common[n], true, root / "Shop" / ("Ball" + Two(int(n)) + "Gray.png"), ok);
  }
  const auto& unique = cf::content::UniqueBallLooks();
  for (size_t n = 0; n < unique.size(); ++n) {
    Ball(unique[n], false, root / "Shop" / ("Unique" + Two(int(n)) + ".png"), ok);
    Ball(unique[n], true, root / "Shop" / ("Unique" + Two(int(n)) + "Gray.png"), ok);
  }
  const auto& dominos = cf::content::DominoLooks();
  for (size_t n = 0; n < dominos.size(); ++n) {
    Domino(dominos[n], false, root / "Shop" / ("Domino" + Two(int(n)) + ".png"), ok);
    Domino(dominos[n], true, root / "Shop" / ("Domino" + Two(int(n)) + "Gray.png"), ok);
  }
  Frame(Color{0.55f, 0.6f, 0.75f, 1}, 5, root / "Shop" / "SlotFrame.png", ok);
  Frame(Color{1, 0.8f, 0.2f, 1}, 12, root / "Shop" / "SlotSelected.png", ok);
  Diamond(Color{0.35f, 0.9f, 1, 1}, root / "Shop" / "Dia.png", ok);
  AdFree(root / "Shop" / "AdFree.png", ok);
  Secret(root / "Bonus" / "Secret.png", ok);
  Ball(common[3], false, root / "Bonus" / "Ball.png", ok);
  Cover(Color{0.2f, 0.26f, 0.45f, 1}, Color{0.4f, 0.5f, 0.8f, 1}, root / "Bonus" / "Cover.png", ok);
  Cover(Color{0.55f, 0.55f, 0.6f, 1}, Color{0.7f, 0.7f, 0.75f, 1}, root / "Bonus" / "Claimed.png", ok);
  Cover(Color{0.95f, 0.6f, 0.15f, 1}, Color{1, 0.9f, 0.4f, 1}, root / "Bonus" / "Today.png", ok);
  // The pictures of the top bar, the reward panel and the ticket board.
  Diamond(Color{0.35f, 0.9f, 1, 1}, root / "Dia.png", ok);
  Ticket(true, root / "TicketFull.png", ok);
  Ticket(false, root / "TicketEmpty.png", ok);
  return ok ? 0 : 1;
}
