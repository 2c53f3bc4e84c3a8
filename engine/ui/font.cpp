/*
 * Opens a font file at the pixel sizes asked for, draws strings into RGBA pictures through
 * SDL2_ttf and caches what comes of them by text, size, wrap, alignment and boldness. Render and
 * Measure share Draw, so the measured ink belongs to the same picture that becomes a texture. One
 * failed opening marks the whole font as failed, and no size is opened after that. Textures leave
 * the cache through Forget; opened sizes stay until the destructor.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/desktop.h"

namespace cf {

Font::~Font() {
  // A font was opened only through the plug-in, which is open then.
  for (auto& [_, f] : sizes_) Desktop()->TtfCloseFont(f);
}

bool Font::usable() const {
  return !failed_;
}

TTF_Font* Font::Open(int pixelSize) {
  if (failed_) return nullptr;
  auto it = sizes_.find(pixelSize);
  if (it != sizes_.end()) return it->second;
  const DesktopCalls* desktop = Desktop();
  if (!desktop) {
    failed_ = true;
    return nullptr;
  }
  if (!desktop->TtfWasInit() && desktop->TtfInit() != 0) {
    failed_ = true;
    return nullptr;
  }
  TTF_Font* f = desktop->TtfOpenFont(file_.c_str(), pixelSize);
  if (!f) {
    failed_ = true;
    return nullptr;
  }
  sizes_[pixelSize] = f;
  return f;
}

ImageRgba Font::Draw(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold) {
  ImageRgba image;
  if (text.empty() || pixelSize <= 0) return image;
  TTF_Font* font = Open(pixelSize);
  if (!font) return image;
  const DesktopCalls* desktop = Desktop();
  // Style and alignment stay set on the handle, which labels of one size share, so both are set
  // before each drawing.
  desktop->TtfSetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  desktop->TtfSetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                        : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                     : TTF_WRAPPED_ALIGN_RIGHT);
  // The colour is not part of the cache key: text is drawn white here and given its colour when
  // the texture is drawn.
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s =
      desktop->TtfRenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrapWidth > 0 ? wrapWidth : 0);
  if (!s) return image;
  SDL_Surface* rgba = desktop->ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  desktop->FreeSurface(s);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  desktop->LockSurface(rgba);
  // Copied row by row, since a surface's pitch may be larger than width * 4 while the picture has
  // no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, rgba->w * 4);
  desktop->UnlockSurface(rgba);
  desktop->FreeSurface(rgba);
  return image;
}

Font::Extent Font::Measure(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold) {
  auto key = std::make_tuple(text, pixelSize, wrapWidth, align, bold);
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  ImageRgba image = Draw(text, pixelSize, wrapWidth, align, bold);
  // Starts with left at the full width and right at 0, so a picture without ink is recognised
  // below by right <= left.
  Extent e{image.width, image.height, image.width, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.rgba[(size_t(y) * image.width + x) * 4 + 3] > 24) {
        e.left = std::min(e.left, x);
        // One past the last column: ink in columns 3 to 7 gives left 3 and right 8.
        e.right = std::max(e.right, x + 1);
      }
  if (e.right <= e.left) e.left = e.right = 0;
  return measured_[key] = e;
}

const TextImage* Font::Render(Renderer& renderer, const std::string& text, int pixelSize, int wrapWidth,
                              int align, bool bold, long long frame) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  auto key = std::make_tuple(text, pixelSize, wrapWidth, align, bold);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  ImageRgba image = Draw(text, pixelSize, wrapWidth, align, bold);
  if (image.empty()) return nullptr;
  // Made only once a picture exists, so a failed drawing is not cached. Map entries do not move,
  // so the returned pointer holds until Forget erases the entry.
  TextImage& t = cache_[key];
  t.texture = renderer.CreateTexture(image);
  t.width = image.width;
  t.height = image.height;
  t.lastUsed = frame;
  return &t;
}

void Font::Forget(long long olderThan) {
  std::erase_if(cache_, [&](const auto& entry) { return entry.second.lastUsed < olderThan; });
}

}  // namespace cf
