// The chainfall-svg plug-in: SVG pictures drawn by librsvg on cairo. It alone links librsvg.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

#include "engine/render/svg_picture.h"

namespace cf {

namespace {

std::optional<ImageRgba> Draw(const std::filesystem::path& file, int width, int height, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ImageRgba> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Checked before anything is allocated: the largest picture allowed takes 4096 x 4096 x 4 bytes,
  // 64 MiB, for each copy of its pixels.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return fail("bad picture size");
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
  if (!handle) {
    // The message is copied because g_error_free releases its text.
    std::string why = gerror ? gerror->message : "unreadable SVG";
    if (gerror) g_error_free(gerror);
    return fail(why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  // The context and the handle are finished with on both outcomes; the surface stays, as its
  // pixels are read below.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!drawn) {
    std::string why = gerror ? gerror->message : "SVG not drawn";
    if (gerror) g_error_free(gerror);
    cairo_surface_destroy(surface);
    return fail(why);
  }
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  ImageRgba image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Cairo's ARGB32 is a native-endian 32-bit word with premultiplied colour.
      uint32_t word;
      // Rows are stride bytes apart, which may be more than width * 4. Copying bytes into a word
      // avoids an aliased read.
      std::copy_n(data + size_t(y) * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&word));
      const uint8_t a = word >> 24;
      // Undoes the premultiplication, with a / 2 added to round to nearest: 64 at alpha 128 gives
      // (16320 + 64) / 128 = 128. Alpha 0 yields 0 instead of dividing by zero.
      auto straight = [a](uint32_t c) -> uint8_t {
        return a ? static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0;
      };
      uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
      p[0] = straight((word >> 16) & 0xFF);
      p[1] = straight((word >> 8) & 0xFF);
      p[2] = straight(word & 0xFF);
      p[3] = a;
    }
  cairo_surface_destroy(surface);
  return image;
}

class LibrsvgRasteriser final : public SvgRasteriser {
 public:
  std::optional<ImageRgba> Rasterise(const std::filesystem::path& file, int width, int height,
                                     std::string* error) override {
    return Draw(file, width, height, error);
  }
};

}  // namespace

}  // namespace cf

// C linkage keeps the name unmangled for lookup by string. The object is static, so the caller
// must not delete it.
extern "C" __attribute__((visibility("default"))) cf::SvgRasteriser* chainfall_svg_rasteriser() {
  static cf::LibrsvgRasteriser rasteriser;
  return &rasteriser;
}
