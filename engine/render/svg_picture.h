#pragma once
// Vector pictures (SVG files kept in the resources) drawn into pixels by librsvg on cairo, at the
// size they are shown at, so an icon is as sharp on a phone's 1170-pixel-wide screen as on a small
// window.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace cf {

// The SVG file drawn into a width x height picture (straight, not premultiplied alpha), its
// proportions kept and centred; nothing (and the reason in `error`) when it cannot be read.
std::optional<ImageRgba> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                      std::string* error = nullptr);

}  // namespace cf
