// chainfall-shop-pictures: draws the pictures of the shop and the daily bonus calendar from the
// looks of the balls and domino designs, into <folder>/Shop and <folder>/Bonus (the game reads them
// from resources/Sprites). Each ball and design gets a colour picture (owned) and a grey one (not
// owned); the item frames, the price and ad icons, the calendar's covers and icons, and the dia
// and ticket pictures of the top bar are drawn too.
//
//   chainfall-shop-pictures resources/Sprites
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "content/looks.h"
#include "engine/render/image.h"

namespace {

using cf::Color;
namespace fs = std::filesystem;

constexpr int kSize = 128;

struct Canvas {
  cf::ImageRgba image;
  explicit Canvas(int w = kSize, int h = kSize) {
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * h * 4, 0);
  }
  // Paints colour c with coverage a (0..1) over pixel x, y (top row 0).
  void Blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || a <= 0) return;
    uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    a = std::min(1.0f, a) * c.a;
    const float dst = p[3] / 255.0f, out = a + dst * (1 - a);
    auto mix = [&](uint8_t d, float s) {
      return static_cast<uint8_t>(std::lround(out > 0 ? (s * 255 * a + d * dst * (1 - a)) / out : 0));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::lround(out * 255));
  }
  // Fills the shape given by a signed distance (negative inside), antialiased over one pixel.
  void Fill(const std::function<float(float, float)>& distance,
            const std::function<Color(float, float)>& colour) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float d = distance(px, py);
        if (d < 0.5f) Blend(x, y, colour(px, py), std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
};

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
  const float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

Color Scaled(Color c, float k) {
  return Color{std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color Gray(Color c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  const float v = 0.25f + 0.35f * l;
  return Color{v, v, v, c.a};
}

// A shaded ball with a band of its accent colour when it has one.
Canvas Ball(const cf::content::BallLook& look, bool grey) {
  Canvas c;
  const Color main = grey ? Gray(look.main) : look.main;
  const Color accent = grey ? Gray(look.accent) : look.accent;
  const float r = 50, cx = 64, cy = 64;
  if (look.glow && !grey)
    c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r + 10); },
           [&](float x, float y) {
             Color g = look.accent;
             g.a = 0.35f * std::clamp((r + 10 - std::hypot(x - cx, y - cy)) / 10, 0.0f, 1.0f);
             return g;
           });
  c.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r); },
         [&](float x, float y) {
           const float light = 1.25f - 0.55f * std::hypot(x - (cx - 18), y - (cy - 18)) / (2 * r);
           const bool inBand = look.band && std::abs(y - cy) < 9;
           return Scaled(inBand ? accent : main, light);
         });
  c.Fill([&](float x, float y) { return Circle(x, y, cx - 18, cy - 20, 9); },
         [&](float, float) {
           return Color{1, 1, 1, grey ? 0.25f : 0.55f};
         });
  return c;
}

// A standing domino: the frame colour with the centre part in front.
Canvas Domino(const cf::content::DominoLook& look, bool grey) {
  Canvas c;
  const Color frame = grey ? Gray(look.frame) : look.frame;
  const Color centre = grey ? Gray(look.centre) : look.centre;
  const float hw = 30, hh = 54, round = look.rounded ? 14 : 4;
  c.Fill([&](float x, float y) { return Box(x, y, 64, 64, hw, hh, round); },
         [&](float, float y) { return Scaled(frame, 1.1f - 0.3f * y / kSize); });
  c.Fill(
      [&](float x, float y) {
        return Box(x, y, 64, 64, hw * look.centreWidth, hh * look.centreHeight, round * 0.6f);
      },
      [&](float, float y) { return Scaled(centre, 1.15f - 0.35f * y / kSize); });
  if (look.alternate)
    c.Fill([&](float x, float y) { return Box(x, y, 64, 64, 4, hh * look.centreHeight, 2); },
           [&](float, float) { return Scaled(frame, 0.8f); });
  return c;
}

Canvas Frame(Color colour, float width) {
  Canvas c;
  c.Fill(
      [&](float x, float y) {
        const float outer = Box(x, y, 64, 64, 62, 62, 14);
        return std::max(outer, -(outer + width));
      },
      [&](float, float) { return colour; });
  return c;
}

Canvas Diamond(Color colour) {
  Canvas c;
  c.Fill([&](float x, float y) { return (std::abs(x - 64) * 0.8f + std::abs(y - 64) * 0.62f) - 34; },
         [&](float x, float) { return Scaled(colour, x < 64 ? 1.15f : 0.85f); });
  return c;
}

// A ticket: a wide rounded card with a notch in each side; a held one is filled gold, a place
// without a ticket is only its outline.
Canvas Ticket(bool held) {
  Canvas c(128, 96);
  auto card = [](float x, float y) {
    const float body = Box(x, y, 64, 48, 58, 38, 10);
    const float notches = std::min(Circle(x, y, 6, 48, 12), Circle(x, y, 122, 48, 12));
    return std::max(body, -notches);
  };
  const Color gold{1, 0.78f, 0.2f, 1}, line{0.75f, 0.62f, 0.3f, 1};
  if (held) {
    c.Fill(card, [&](float, float y) { return Scaled(gold, y < 48 ? 1.08f : 0.92f); });
    c.Fill([&](float x, float y) { return std::abs(x - 88) < 2 && std::abs(y - 48) < 30 ? -1.0f : 1.0f; },
           [&](float, float) { return Scaled(gold, 0.7f); });
  } else {
    c.Fill([&](float x, float y) { return std::max(card(x, y), -(card(x, y) + 5)); },
           [&](float, float) { return line; });
  }
  return c;
}

// A play sign in a rounded square: unlocked by watching an ad.
Canvas AdFree() {
  Canvas c;
  c.Fill([&](float x, float y) { return Box(x, y, 64, 64, 50, 40, 12); },
         [&](float, float) {
           return Color{0.95f, 0.3f, 0.35f, 1};
         });
  c.Fill(
      [&](float x, float y) {
        // A triangle pointing right: the largest of its three edge distances.
        const float a = (x - 82) * 0.87f + std::abs(y - 64) * 0.5f;
        const float b = 50 - x;
        return std::max(a, b);
      },
      [&](float, float) {
        return Color{1, 1, 1, 1};
      });
  return c;
}

Canvas Cover(Color fill, Color edge) {
  Canvas c(180, 210);
  c.Fill([&](float x, float y) { return Box(x, y, 90, 105, 86, 101, 18); },
         [&](float, float) { return edge; });
  c.Fill([&](float x, float y) { return Box(x, y, 90, 105, 80, 95, 14); },
         [&](float, float) { return fill; });
  return c;
}

// A box with a question mark drawn from a ring and a dot.
Canvas Secret() {
  Canvas c;
  c.Fill([&](float x, float y) { return Box(x, y, 64, 64, 48, 48, 12); },
         [&](float, float) {
           return Color{0.58f, 0.3f, 0.9f, 1};
         });
  const Color white{1, 1, 1, 1};
  c.Fill(
      [&](float x, float y) {
        const float ring = std::abs(Circle(x, y, 64, 50, 18)) - 6;
        const bool lowerLeft = y > 50 && x < 64;
        return lowerLeft ? 99.0f : ring;
      },
      [&](float, float) { return white; });
  c.Fill([&](float x, float y) { return Box(x, y, 64, 78, 6, 10, 2); }, [&](float, float) { return white; });
  c.Fill([&](float x, float y) { return Circle(x, y, 64, 98, 7); }, [&](float, float) { return white; });
  return c;
}

bool Save(const Canvas& c, const fs::path& file) {
  if (!cf::SavePng(c.image, file)) {
    std::fprintf(stderr, "chainfall-shop-pictures: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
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
    ok &= Save(Ball(common[n], false), root / "Shop" / ("Ball" + Two(int(n)) + ".png"));
    ok &= Save(Ball(common[n], true), root / "Shop" / ("Ball" + Two(int(n)) + "Gray.png"));
  }
  const auto& unique = cf::content::UniqueBallLooks();
  for (size_t n = 0; n < unique.size(); ++n) {
    ok &= Save(Ball(unique[n], false), root / "Shop" / ("Unique" + Two(int(n)) + ".png"));
    ok &= Save(Ball(unique[n], true), root / "Shop" / ("Unique" + Two(int(n)) + "Gray.png"));
  }
  const auto& dominos = cf::content::DominoLooks();
  for (size_t n = 0; n < dominos.size(); ++n) {
    ok &= Save(Domino(dominos[n], false), root / "Shop" / ("Domino" + Two(int(n)) + ".png"));
    ok &= Save(Domino(dominos[n], true), root / "Shop" / ("Domino" + Two(int(n)) + "Gray.png"));
  }
  ok &= Save(Frame(Color{0.55f, 0.6f, 0.75f, 1}, 5), root / "Shop" / "SlotFrame.png");
  ok &= Save(Frame(Color{1, 0.8f, 0.2f, 1}, 12), root / "Shop" / "SlotSelected.png");
  ok &= Save(Diamond(Color{0.35f, 0.9f, 1, 1}), root / "Shop" / "Dia.png");
  ok &= Save(AdFree(), root / "Shop" / "AdFree.png");
  ok &= Save(Secret(), root / "Bonus" / "Secret.png");
  ok &= Save(Ball(common[3], false), root / "Bonus" / "Ball.png");
  ok &= Save(Cover(Color{0.2f, 0.26f, 0.45f, 1}, Color{0.4f, 0.5f, 0.8f, 1}), root / "Bonus" / "Cover.png");
  ok &=
      Save(Cover(Color{0.55f, 0.55f, 0.6f, 1}, Color{0.7f, 0.7f, 0.75f, 1}), root / "Bonus" / "Claimed.png");
  ok &= Save(Cover(Color{0.95f, 0.6f, 0.15f, 1}, Color{1, 0.9f, 0.4f, 1}), root / "Bonus" / "Today.png");
  // The pictures of the top bar, the reward panel and the ticket board.
  ok &= Save(Diamond(Color{0.35f, 0.9f, 1, 1}), root / "Dia.png");
  ok &= Save(Ticket(true), root / "TicketFull.png");
  ok &= Save(Ticket(false), root / "TicketEmpty.png");
  return ok ? 0 : 1;
}
