#pragma once
// Text labels turned into textures through SDL2_ttf (FreeType underneath; in the desktop plug-in,
// opened by the first label), cached per string and size.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace cf {

struct TextImage {
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;  // pixels
  long long lastUsed = 0;
};

class Font {
 public:
  explicit Font(std::string file) : file_(std::move(file)) {}
  ~Font();
  bool usable() const;
  // The label at a pixel size, wrapped at wrapWidth pixels (0: one line per '\n'); nullptr when the font
  // cannot be opened or the text is empty.
  const TextImage* Render(Renderer& renderer, const std::string& text, int pixelSize, int wrapWidth,
                          int align, bool bold, long long frame);
  // Where the label's ink lies in the picture Render would draw (a wrapped label's picture is as wide
  // as the wrap): its columns from `left` to `right`, its lines' full height; all 0 when it cannot
  // be drawn. Needs no GL context.
  struct Extent {
    int width = 0, height = 0;  // the whole picture
    int left = 0, right = 0;    // the ink's columns
  };
  Extent Measure(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold);
  // Frees labels not drawn since `frame`.
  void Forget(long long olderThan);
  const std::string& file() const { return file_; }

 private:
  TTF_Font* Open(int pixelSize);
  // The label as an RGBA picture; empty when it cannot be drawn.
  ImageRgba Draw(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold);
  std::string file_;
  bool failed_ = false;
  std::map<int, TTF_Font*> sizes_;
  std::map<std::tuple<std::string, int, int, int, bool>, TextImage> cache_;
  std::map<std::tuple<std::string, int, int, int, bool>, Extent> measured_;
};

}  // namespace cf
