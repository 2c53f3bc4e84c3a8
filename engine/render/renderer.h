#pragma once
// The renderer: a module whose Draw hook draws every enabled camera's view of the scene — lit meshes,
// lines and particles — then the glow post effect (bright pass, blur, add), then the overlays (the
// interface), into an offscreen frame that is shown in the window and can be read back as a picture.
//
// It needs a current GL 3.3 context (a Window, visible or offscreen). Headless runs without pictures add
// no renderer at all.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"

namespace cf {

class Engine;
class Window;
class Camera;
struct GpuState;
struct FrameDrawables;

// A texture on the GPU (for interface pictures and text).
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  unsigned handle() const { return handle_; }

 private:
  friend class Renderer;
  Texture() = default;
  unsigned handle_ = 0;
  int width_ = 0, height_ = 0;
};

// Something drawn over the 3D view in screen pixels (the interface).
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void DrawOverlay(class Renderer& renderer) = 0;
};

// How an interface quad is drawn: a plain (or textured) rectangle, or a rounded box drawn by its
// signed distance in the interface shader, sharp at any size. Lengths are in screen pixels.
struct Shape2D {
  // Corner radius; below 0 a plain rectangle (the other fields are then unused). A radius of half
  // the shorter side gives a pill or a circle.
  float radius = -1;
  // An inner border of this width in borderColor.
  float border = 0;
  Color borderColor{1, 1, 1, 1};
  // Above 0: a soft shadow or glow fading out over this width around the box inset by it.
  float softness = 0;
  // Vertical shading: the top is lightened and the bottom darkened by this share (0: flat).
  float shade = 0;
};

struct RenderStats {
  int meshDraws = 0;
  int lineDraws = 0;
  int particleDraws = 0;
  int quads2d = 0;
};

class Renderer : public Module {
 public:
  // window may be null when a GL context is current some other way; drawing follows Screen's size.
  explicit Renderer(Window* window = nullptr);
  ~Renderer() override;

  static Renderer* Of(Engine& engine);

  // The glow post effect switch.
  bool glowEnabled = true;
  // How far the bloom spreads, in blur passes at a quarter of the resolution.
  int glowBlurPasses = 3;
  // How strongly the bloom is added.
  float glowIntensity = 1.6f;
  // Colour of the bands outside every camera's viewport.
  Color bandColor{0, 0, 0, 1};
  // The sun (direction the light travels), its colour and the sky and ground ambient light.
  Vec3 sunDirection{0.3213938f, -0.7660444f, 0.5566704f};  // Euler (50, -30, 0)
  Color sunColor{0.80f, 0.77f, 0.70f, 1};
  Color skyAmbient{0.36f, 0.40f, 0.48f, 1};
  Color groundAmbient{0.20f, 0.19f, 0.18f, 1};
  // Multisample antialiasing of the 3D view: samples per pixel (1: off; 0: automatic, 4 on a graphics
  // card and none on a software renderer, where it would cost more than half the frame).
  int antialiasing = 0;
  // Soft shadows of the sun from a shadow map fitted around the shadow casters.
  bool shadows = true;

  // Whether the engine's frames are drawn. A window that fell behind the game's 60 frames a second
  // runs the frames it missed undrawn and shows the last; a frame with a screenshot asked for is
  // drawn all the same.
  bool drawFrames = true;

  void Draw(Engine& engine) override;
  // Draws one frame of the engine's scene now (what Draw does).
  void RenderFrame(Engine& engine);

  // The last drawn frame, read back from the GPU.
  ImageRgba ReadPixels() const;
  // Saves the last drawn frame as PNG; false (and a log line) on failure.
  bool SaveScreenshot(const std::filesystem::path& file, Engine& engine) const;
  // Saves a PNG after the next frame is drawn.
  void RequestScreenshot(std::filesystem::path file) { pendingShots_.push_back(std::move(file)); }

  void AddOverlay(Overlay* overlay);
  void RemoveOverlay(Overlay* overlay);
  // Expires when this renderer is destroyed (overlays may outlive it).
  std::weak_ptr<void> lifetime() const { return life_; }

  // Interface drawing in screen pixels (origin bottom-left), for overlays.
  std::shared_ptr<Texture> CreateTexture(const ImageRgba& image, bool smooth = true);
  // A picture from the resources folder ("Sprites/Ball" reads Sprites/Ball.svg drawn at the size
  // asked for, or else Sprites/Ball.png); cached; nullptr if none.
  std::shared_ptr<Texture> LoadTexture(Engine& engine, const std::string& path, int pixelWidth = 0,
                                       int pixelHeight = 0);
  // Whether the picture is a vector one (drawn at the size it is shown at).
  bool IsVectorPicture(Engine& engine, const std::string& path) const;
  // A coloured rectangle, optionally textured (uv rectangle in 0..1, v up) and cut to fill horizontally.
  void DrawQuad2D(const Rect& pixels, Color color, const Texture* texture = nullptr,
                  Rect uv = Rect{0, 0, 1, 1});
  // A rectangle drawn as the shape says (a rounded, shaded box; a soft shadow).
  void DrawShape2D(const Rect& pixels, Color color, const Shape2D& shape, const Texture* texture = nullptr,
                   Rect uv = Rect{0, 0, 1, 1});
  // Limits 2D drawing to a screen rectangle (nothing: no limit).
  void SetClip2D(std::optional<Rect> pixels);

  const RenderStats& stats() const { return stats_; }
  // Waits until the GPU has finished every command so far (for timing).
  void Finish() const;
  int frameWidth() const;
  int frameHeight() const;

 private:
  void DrawCamera(Engine& engine, Camera& camera, const FrameDrawables& drawables, bool haveShadows,
                  const glm::mat4& lightViewProj, const Vec3& toLight);
  void ApplyGlow();
  void Flush2D();
  void Present();

  Window* window_;
  std::unique_ptr<GpuState> gpu_;
  std::vector<Overlay*> overlays_;
  std::vector<std::filesystem::path> pendingShots_;
  RenderStats stats_;
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace cf
