#pragma once
// A picture in memory (8-bit RGBA, top row first) and PNG files of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace cf {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

struct ImageRgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first

  bool empty() const { return width == 0 || height == 0; }
  // The pixel at x, y with y counted from the bottom (screen convention); black outside.
  Pixel At(int x, int yFromBottom) const;
  // A stable checksum of the pixels (FNV-1a), for comparing renders.
  uint64_t Checksum() const;
};

bool SavePng(const ImageRgba& image, const std::filesystem::path& file);
std::optional<ImageRgba> LoadPng(const std::filesystem::path& file);

}  // namespace cf
