/*
 * Reads single pixels of an RGBA picture, hashes it, and moves it to and from PNG files through
 * libpng's simplified API. Rows are tightly packed with the top one first in memory and in the
 * file; only At counts from the bottom.
 */
#include "engine/render/image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace cf {

Pixel ImageRgba::At(int x, int yFromBottom) const {
  if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) return Pixel{};
  // Flips y: in a picture 4 high, yFromBottom 0 is row 3, the last one stored.
  int row = height - 1 - yFromBottom;
  const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
  return Pixel{p[0], p[1], p[2], p[3]};
}

// Hashes the bytes in order, without width or height.
uint64_t ImageRgba::Checksum() const {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : rgba) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

bool SavePng(const ImageRgba& image, const std::filesystem::path& file) {
  if (image.empty()) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // Written next to the target and renamed, so a failed write never leaves half a picture.
  std::filesystem::path temp = file;
  temp += ".part";
  if (!png_image_write_to_file(&png, temp.c_str(), 0, image.rgba.data(), 0, nullptr)) return false;
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<ImageRgba> LoadPng(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  // Has to be set between the two read calls: it makes libpng convert to 8-bit RGBA, and
  // PNG_IMAGE_SIZE below depends on it.
  png.format = PNG_FORMAT_RGBA;
  ImageRgba image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace cf
