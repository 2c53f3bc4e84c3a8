#pragma once
// Vector pictures (SVG files kept in the resources) drawn into pixels by librsvg on cairo, at the
// size they are shown at, so an icon is as sharp on a phone's 1170-pixel-wide screen as on a small
// window. librsvg lives in the chainfall-svg plug-in (svg_plugin.cpp), opened the first time a
// picture is drawn: a run that draws no vector picture never loads it.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace cf {

// What the plug-in does.
class SvgRasteriser {
 public:
  virtual ~SvgRasteriser() = default;
  // The SVG file drawn into a width x height picture (straight, not premultiplied alpha), its
  // proportions kept and centred; nothing (and the reason in `error`) when it cannot be read.
  virtual std::optional<ImageRgba> Rasterise(const std::filesystem::path& file, int width, int height,
                                             std::string* error) = 0;
};

inline constexpr const char* kSvgPlugin = "chainfall-svg.so";
// The plug-in's entry: extern "C" SvgRasteriser* chainfall_svg_rasteriser().
inline constexpr const char* kSvgPluginEntry = "chainfall_svg_rasteriser";

// The plug-in's rasteriser, opened on the first call; nullptr (and why) when it cannot be loaded.
SvgRasteriser* SvgPlugin(std::string* error = nullptr);

// The SVG file drawn by the plug-in's rasteriser; nothing (and the reason) when the file cannot be
// read or the plug-in cannot be loaded.
std::optional<ImageRgba> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                      std::string* error = nullptr);

}  // namespace cf
