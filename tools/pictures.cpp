/*
 * Draws two kinds of PNG with cairo: a level's plan and a bar plot of win shares. Both paint onto
 * an image surface in memory from back to front, so the order of the drawing blocks decides what
 * covers what, and both end in Finish, which writes the file and frees the cairo objects. The plan
 * goes from field metres to pixels through PX and PY; the plot has its own X and Y for levels and
 * shares. The path helpers leave a path behind, and the caller sets the colour and fills or
 * strokes it.
 */
#include "tools/pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/field.h"

namespace cf {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kScale = 40;  // pixels per metre
constexpr double kMargin = 24, kTop = 48, kBottom = 44;

// Half extents in metres before the turn. A radius above 0 makes it a circle, and ObstaclePath
// then ignores hx and hz.
struct Footprint {
  double hx = 0, hz = 0, radius = 0;
};

Footprint FootprintOf(const std::string& name) {
  if (name == "Bar_Short") return {1.0, 0.15, 0};
  if (name == "Bar_Long") return {2.0, 0.15, 0};
  if (name == "Block_Small") return {0.4, 0.4, 0};
  if (name == "Block_Large") return {0.8, 0.8, 0};
  if (name == "Cylinder_Small") return {0, 0, 0.35};
  if (name == "Cylinder_Large") return {0, 0, 0.7};
  if (name == "Wall_Wide") return {3.0, 0.2, 0};
  // A name not listed above is drawn as a square with sides of 1 m.
  return {0.5, 0.5, 0};
}

double YawOf(const Quat& q) {
  // This holds for a turn about the y axis alone, where y is sin(a/2) and w is cos(a/2). A quarter
  // turn has both at 0.7071, and 2 * atan2 gives pi/2. With a tilt mixed in, the result is not the
  // heading.
  return 2 * std::atan2(double(q.y), double(q.w));
}

// Field metres to picture pixels.
double PX(double x) {
  return kMargin + (x + field::kFieldHalfWidth) * kScale;
}
double PY(double z) {
  // Pixel rows count downwards, so z is flipped: the far fence at +kFieldHalfDepth lands on row
  // kTop.
  return kTop + (field::kFieldHalfDepth - z) * kScale;
}

void Text(cairo_t* cr, double x, double y, double size, const std::string& text, bool bold = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// A box of half extents (hx, hz) turned by yaw about its centre, as a path. On the picture z runs
// upwards, so a turn that takes +z towards +x is clockwise.
void BoxPath(cairo_t* cr, double cx, double cz, double hx, double hz, double yaw) {
  // The corners are turned and moved as they are added to the path. Restoring brings back the old
  // matrix but keeps the path, so the caller's fill and line width work in plain pixels.
  cairo_save(cr);
  cairo_translate(cr, PX(cx), PY(cz));
  cairo_rotate(cr, yaw);
  cairo_rectangle(cr, -hx * kScale, -hz * kScale, 2 * hx * kScale, 2 * hz * kScale);
  cairo_restore(cr);
}

void ObstaclePath(cairo_t* cr, const Footprint& f, double cx, double cz, double yaw) {
  if (f.radius > 0) {
    // Without a new sub-path, cairo would join the current point to the start of the arc with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, PX(cx), PY(cz), f.radius * kScale, 0, 2 * kPi);
  } else {
    BoxPath(cr, cx, cz, f.hx, f.hz, yaw);
  }
}

bool Finish(cairo_surface_t* surface, cairo_t* cr, const std::string& png, std::string* why) {
  // Takes over both objects: the caller must not use them after this. The surface has to outlive
  // the write. An earlier cairo failure on the surface also shows up in the status here, which is
  // why the drawing code does not check its calls.
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (why) *why = "cannot write " + png + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace

bool DrawLevel(const LevelPicture& picture, const std::string& png, std::string* why) {
  const int width = static_cast<int>(2 * kMargin + 2 * field::kFieldHalfWidth * kScale);
  const int height = static_cast<int>(kTop + kBottom + 2 * field::kFieldHalfDepth * kScale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.08, 0.09, 0.14);
  cairo_paint(cr);

  // The floor with a metre grid, and the fences.
  cairo_set_source_rgb(cr, 0.30, 0.34, 0.45);
  cairo_rectangle(cr, PX(-field::kFieldHalfWidth), PY(field::kFieldHalfDepth),
                  2 * field::kFieldHalfWidth * kScale, 2 * field::kFieldHalfDepth * kScale);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
  cairo_set_line_width(cr, 1);
  // The grid is one path stroked once, so the faint white does not add up where lines cross.
  for (int x = -4; x <= 4; ++x) {
    cairo_move_to(cr, PX(x), PY(field::kFieldHalfDepth));
    cairo_line_to(cr, PX(x), PY(-field::kFieldHalfDepth));
  }
  for (int z = -8; z <= 8; ++z) {
    cairo_move_to(cr, PX(-field::kFieldHalfWidth), PY(z));
    cairo_line_to(cr, PX(field::kFieldHalfWidth), PY(z));
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.75, 0.8, 0.95);
  // The stroke is centred on the field's edge, so half of the fence's thickness falls inside the
  // field and half outside.
  cairo_set_line_width(cr, field::kFenceThickness * kScale);
  cairo_rectangle(cr, PX(-field::kFieldHalfWidth), PY(field::kFieldHalfDepth),
                  2 * field::kFieldHalfWidth * kScale, 2 * field::kFieldHalfDepth * kScale);
  cairo_stroke(cr);

  // Obstacles: the room a moving one sweeps, then its body where it starts.
  for (const MapData& r : picture.records) {
    if (KindOf(r.Type) != RecordKind::Obstacle) continue;
    const Footprint f = FootprintOf(r.name);
    const double yaw = YawOf(r.Rot);
    // A slide takes precedence over a spin when a record has both. The target is an offset from
    // the start, not a place: Pos.x 1 and target.x 2 put the pale shape at x 3.
    if (r.moveType && r.speed > 0) {
      cairo_set_source_rgba(cr, 1.0, 0.75, 0.2, 0.25);
      ObstaclePath(cr, f, r.Pos.x + r.target.x, r.Pos.z + r.target.z, yaw);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, 1.0, 0.75, 0.2, 0.9);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, PX(r.Pos.x), PY(r.Pos.z));
      cairo_line_to(cr, PX(r.Pos.x + r.target.x), PY(r.Pos.z + r.target.z));
      cairo_stroke(cr);
    } else if (r.moveType2 && glm::length(r.RotateAngle) > 0) {
      // A box spinning about its centre reaches as far as its corners: Bar_Long with 2.0 and 0.15
      // sweeps a circle of about 2.006. A round one stays within its own radius.
      const double reach = f.radius > 0 ? f.radius : std::hypot(f.hx, f.hz);
      cairo_set_source_rgba(cr, 1.0, 0.45, 0.3, 0.25);
      cairo_new_sub_path(cr);
      cairo_arc(cr, PX(r.Pos.x), PY(r.Pos.z), reach * kScale, 0, 2 * kPi);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.62, 0.64, 0.72);
    ObstaclePath(cr, f, r.Pos.x, r.Pos.z, yaw);
    // The path is kept after the fill so that the outline can use it again.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }

  // Dominos in their colour, with a tick on the side they fall to (their +z).
  for (const MapData& r : picture.records) {
    if (KindOf(r.Type) != RecordKind::Domino) continue;
    const double yaw = YawOf(r.Rot);
    cairo_set_source_rgb(cr, r.Color.r, r.Color.g, r.Color.b);
    BoxPath(cr, r.Pos.x, r.Pos.z, field::kDominoWidth / 2, field::kDominoThickness / 2, yaw);
    cairo_fill(cr);
    // This is +z turned by the yaw: 0 gives (0, 1), up the picture, and a quarter turn gives (1,
    // 0), to the right. The tick runs from 0.1 to 0.3 m from the centre.
    const double fx = std::sin(yaw), fz = std::cos(yaw);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, PX(r.Pos.x + fx * 0.1), PY(r.Pos.z + fz * 0.1));
    cairo_line_to(cr, PX(r.Pos.x + fx * 0.3), PY(r.Pos.z + fz * 0.3));
    cairo_stroke(cr);
  }

  // Dia as gems, the ticket as a card.
  for (const MapData& r : picture.records) {
    const RecordKind kind = KindOf(r.Type);
    const double x = PX(r.Pos.x), y = PY(r.Pos.z), h = field::kPickupSize / 2 * kScale;
    if (kind == RecordKind::Dia) {
      cairo_set_source_rgb(cr, 0.35, 0.95, 1.0);
      cairo_move_to(cr, x, y - h);
      cairo_line_to(cr, x + h * 0.7, y);
      cairo_line_to(cr, x, y + h);
      cairo_line_to(cr, x - h * 0.7, y);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else if (kind == RecordKind::Ticket) {
      cairo_set_source_rgb(cr, 1.0, 0.85, 0.25);
      cairo_rectangle(cr, x - h, y - h * 0.6, 2 * h, 1.2 * h);
      cairo_fill(cr);
    }
  }

  // The ball's start and the flight.
  const Vec3 ball = field::kBallStart;
  // One point makes no line, so a flight needs at least two. The small ring marks where it ends.
  if (picture.flight.size() > 1) {
    cairo_set_source_rgba(cr, 1.0, 0.3, 0.75, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, PX(picture.flight.front().x), PY(picture.flight.front().z));
    for (const Vec3& p : picture.flight) cairo_line_to(cr, PX(p.x), PY(p.z));
    cairo_stroke(cr);
    const Vec3& last = picture.flight.back();
    cairo_new_sub_path(cr);
    cairo_arc(cr, PX(last.x), PY(last.z), field::kBallRadius * kScale * 0.6, 0, 2 * kPi);
    cairo_stroke(cr);
  }
  // Painted after the flight, so the ball's start stays visible on top of the line.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_new_sub_path(cr);
  cairo_arc(cr, PX(ball.x), PY(ball.z), field::kBallRadius * kScale, 0, 2 * kPi);
  cairo_fill(cr);

  cairo_set_source_rgb(cr, 1, 1, 1);
  Text(cr, kMargin, 30, 17, picture.title, true);
  cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
  Text(cr, kMargin, height - 16, 12, picture.caption);
  return Finish(surface, cr, png, why);
}

bool DrawWinSharePlot(const std::vector<ShareBar>& levels, const std::string& png, std::string* why) {
  const int width = 1000, height = 420;
  const double left = 60, right = 20, top = 40, bottom = 50;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The starting values keep the divisions below away from zero when the list is empty or the
  // shares are all 0; the axis then still runs to 5 %.
  int last = 1;
  double top_share = 0.05;
  for (const ShareBar& b : levels) {
    last = std::max(last, b.level);
    top_share = std::max(top_share, b.winShare);
  }
  // The axis up to the next whole per cent above the largest share.
  const double axis = std::ceil(top_share * 100) / 100;
  const double plotW = width - left - right, plotH = height - top - bottom;
  // A level sits in the middle of its slot: 0.5 maps to the left edge and last + 0.5 to the right
  // one. With 100 levels a slot is 9.2 pixels wide, and level 1 is at 64.6.
  auto X = [&](double level) { return left + (level - 0.5) / last * plotW; };
  auto Y = [&](double share) { return top + plotH * (1 - share / axis); };

  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 1);
  // The 0.5 rounds to the nearest whole number. A product that comes out just under it would
  // otherwise lose the top line.
  for (int p = 0; p <= static_cast<int>(axis * 100 + 0.5); ++p) {
    cairo_move_to(cr, left, Y(p / 100.0));
    cairo_line_to(cr, width - right, Y(p / 100.0));
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  for (int p = 0; p <= static_cast<int>(axis * 100 + 0.5); ++p)
    Text(cr, 18, Y(p / 100.0) + 4, 11, std::to_string(p) + " %");
  // The packs of ten: a band each, with its median.
  std::vector<std::pair<int, double>> medians;
  // Pack 0 holds levels 1 to 10 and pack 1 holds 11 to 20, hence the level - 1 before dividing.
  // With 25 as the last level there are three packs.
  for (int pack = 0; pack * 10 < last; ++pack) {
    std::vector<double> shares;
    for (const ShareBar& b : levels)
      if ((b.level - 1) / 10 == pack) shares.push_back(b.winShare);
    if (pack % 2 == 1) {
      cairo_set_source_rgba(cr, 0.4, 0.5, 0.9, 0.07);
      cairo_rectangle(cr, X(pack * 10 + 0.5), top, X(pack * 10 + 10.5) - X(pack * 10 + 0.5), plotH);
      cairo_fill(cr);
    }
    // A gap in the levels can leave a pack empty; the median below would then read outside the
    // list.
    if (shares.empty()) continue;
    std::sort(shares.begin(), shares.end());
    const size_t n = shares.size();
    // An even count takes the mean of the two middle values: 1, 2, 4 and 9 give 3.
    const double median = n % 2 ? shares[n / 2] : (shares[n / 2 - 1] + shares[n / 2]) / 2;
    cairo_set_source_rgb(cr, 0.9, 0.3, 0.2);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, X(pack * 10 + 0.5), Y(median));
    cairo_line_to(cr, X(pack * 10 + 10.5), Y(median));
    cairo_stroke(cr);
    medians.push_back({pack, median});
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Text(cr, X(pack * 10 + 3), height - 18, 11,
         std::to_string(pack * 10 + 1) + "-" + std::to_string(pack * 10 + 10));
  }
  cairo_set_source_rgb(cr, 0.2, 0.45, 0.85);
  for (const ShareBar& b : levels) {
    const double w = plotW / last * 0.7;
    cairo_rectangle(cr, X(b.level) - w / 2, Y(b.winShare), w, Y(0) - Y(b.winShare));
  }
  cairo_fill(cr);
  // Each median's value over the bars: late packs differ by hundredths of a per cent.
  for (const auto& [pack, median] : medians) {
    char label[32];
    std::snprintf(label, sizeof label, "%.2f %%", 100 * median);
    const double x = X(pack * 10 + 1.5), y = Y(median) - 6;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, x - 3, y - 11, 44, 14);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.75, 0.2, 0.1);
    Text(cr, x, y, 10, label);
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, left, 24, 15, "Win share by level (bars) and the median of each pack of ten (red)", true);
  Text(cr, width / 2.0 - 20, height - 4, 11, "level");
  return Finish(surface, cr, png, why);
}

}  // namespace cf
