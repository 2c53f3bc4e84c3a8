/*
 * Turns SVG files into pixels through a rasteriser obtained from the plug-in's entry function, and
 * reports a failed load as an empty result with its reason.
 */
#include "engine/render/svg_picture.h"

#include "engine/core/plugin.h"

namespace cf {

SvgRasteriser* SvgPlugin(std::string* error) {
  const Plugin& plugin = EnginePlugin(kSvgPlugin, kSvgPluginEntry);
  if (!plugin.entry) {
    if (error) *error = plugin.error;
    return nullptr;
  }
  // The entry runs once, on the first successful load; later calls share its object.
  static SvgRasteriser* const rasteriser = reinterpret_cast<SvgRasteriser* (*)()>(plugin.entry)();
  return rasteriser;
}

std::optional<ImageRgba> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                      std::string* error) {
  SvgRasteriser* rasteriser = SvgPlugin(error);
  if (!rasteriser) return std::nullopt;
  return rasteriser->Rasterise(file, width, height, error);
}

}  // namespace cf
