/*
 * Draws a frame with OpenGL in fixed stages: a shadow map from the sun, each camera's meshes,
 * lines and particles, the blurred glow, then the 2D overlays. The 3D stages write a picture and a
 * separate glow image; the glow stage merges them into the final target, which overlays paint on
 * and which screenshots and the window copy from. GpuState holds the GL objects and the caches
 * those stages share. 2D quads are queued and sent in batches, so a change of texture or clip has
 * to flush first.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gl_util.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shaders.h"
#include "engine/render/svg_picture.h"
#include "engine/render/window.h"

namespace cf {

namespace {

// GPU copy of one mesh. The weak pointer lets the cache notice that a mesh has died without
// keeping it alive.
struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

// Vertex of lines and particles. Setup describes this layout to GL with offsetof, so a new or
// retyped field needs its attribute there and in the flat shader.
struct FlatVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

// Vertex of an interface shape. The fields from half onwards are the same at all six corners of a
// shape; repeating them lets shapes of different size and style share one draw call.
struct Vertex2D {
  Vec2 position;
  Vec2 uv;
  Color color;
  Vec2 local;  // from the rectangle's centre, pixels
  Vec2 half;   // half the rectangle's size, pixels
  // Radius, border, softness and shade, in that order, as DrawShape2D packs them.
  glm::vec4 shape;
  Color border;
};

// GL gives -1 for a name the program does not use, and setting a uniform at -1 is silently
// ignored, so a misspelt name shows up only as a wrong picture.
GLint U(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

// Side of the square shadow map in texels. The target, the shadow viewport and uShadowTexel all
// derive from it and have to agree.
constexpr int kShadowSize = 1024;

}  // namespace

// Stands outside the unnamed namespace because Renderer owns it through a member pointer.
struct GpuState {
  bool ready = false;
  GLuint lit = 0, depth = 0, flat = 0, blur = 0, composite = 0, quad2d = 0;
  GLuint emptyVao = 0;
  GLuint flatVao = 0, flatVbo = 0;
  GLuint vao2d = 0, vbo2d = 0;
  GLuint white = 0;
  gl::Target scene, multisample, bloomNear[2], bloomWide[2], final, shadow;
  int maxSamples = 1;
  bool software = false;
  // Keyed by address, which a new mesh can reuse after an old one dies; Upload checks the weak
  // pointer for that case.
  std::map<const Mesh*, GpuMesh> meshes;
  // Pictures stay loaded for the renderer's life: a queued quad holds only a plain pointer to its
  // picture, and the game's pictures are few and small.
  std::map<std::string, std::shared_ptr<Texture>> textureCache;
  // Paths that failed once. Being present is what counts; LoadTexture does not try them again,
  // which also keeps the log to one warning for a path.
  std::map<std::string, bool> missingTextures;
  bool noVectorPicturesTold = false;  // the SVG plug-in could not be loaded, and the log says so
  std::map<std::string, bool> vectorPictures;
  std::vector<Vertex2D> batch;
  // GL name of the texture the queued vertices use; 0 until the first quad arrives.
  GLuint batchTexture = 0;
  bool frameDrawn = false;

  ~GpuState() {
    // Without a context no GL call may be made, and the objects have gone with it.
    if (!gl::ContextAlive()) return;
    for (auto& [_, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    // Setup may have stopped early or never run. Names are then still 0, which GL ignores when
    // deleting.
    for (GLuint p : {lit, depth, flat, blur, composite, quad2d}) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteBuffers(1, &flatVbo);
    glDeleteVertexArrays(1, &vao2d);
    glDeleteBuffers(1, &vbo2d);
    glDeleteTextures(1, &white);
    for (gl::Target* t :
         {&scene, &bloomNear[0], &bloomNear[1], &bloomWide[0], &bloomWide[1], &final, &shadow})
      t->Destroy();
  }

  // Returns the GPU copy of a mesh, sending the data only if it is new or its version has changed.
  // Editing a mesh without a new version leaves the old shape on screen. The reference stays good
  // until Collect erases the entry, since map nodes do not move.
  GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    // Equal versions prove nothing if the address now belongs to another mesh, so the owner is
    // compared as well.
    bool fresh = g.vao == 0 || g.source.expired() || g.source.lock() != mesh;
    if (!fresh && g.version == mesh->version()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    g.version = mesh->version();
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh->vertices.size() * sizeof(Vertex), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so the vertex array has to be bound
    // before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(uint32_t), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    g.count = static_cast<GLsizei>(mesh->indices.size());
    return g;
  }

  // Frees the GPU copies of meshes nobody holds any more.
  void Collect() {
    // No step in the loop header: erase already returns the next entry, and stepping again would
    // skip one.
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.source.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// Shared pointers can keep a texture longer than the renderer or the context, so it checks for
// itself before deleting.
Texture::~Texture() {
  if (handle_ && gl::ContextAlive()) glDeleteTextures(1, &handle_);
}

// The window may be null: frames are then drawn off screen and Present does nothing. No GL object
// is made here; that waits for the first RenderFrame.
Renderer::Renderer(Window* window) : window_(window), gpu_(std::make_unique<GpuState>()) {}

// Defined here, where GpuState is a complete type, as the owning pointer needs that to delete it.
Renderer::~Renderer() = default;

Renderer* Renderer::Of(Engine& engine) {
  return engine.GetModule<Renderer>();
}

int Renderer::frameWidth() const {
  return Screen::width();
}
int Renderer::frameHeight() const {
  return Screen::height();
}

// Overlays are drawn in the order they were added, later ones on top. Adding one twice has no
// effect. The list does not own them, so an overlay has to be removed before it is destroyed.
void Renderer::AddOverlay(Overlay* overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Renderer::RemoveOverlay(Overlay* overlay) {
  std::erase(overlays_, overlay);
}

namespace {

// Builds the programs and the GL objects that do not depend on the window's size. All six programs
// are tried before the check, so each broken one gets its own log line. On false the state stays
// not ready, and RenderFrame tries again on the next frame.
bool Setup(GpuState& g, Log& log) {
  std::string error;
  auto build = [&](const char* vs, const char* fs, const char* what) {
    GLuint p = gl::Program(vs, fs, &error);
    if (!p) log.Error(std::string("renderer: the ") + what + " shader does not build: " + error);
    return p;
  };
  g.lit = build(shaders::kLitVertex, shaders::kLitFragment, "lit");
  g.depth = build(shaders::kDepthVertex, shaders::kDepthFragment, "shadow");
  g.flat = build(shaders::kFlatVertex, shaders::kFlatFragment, "flat");
  g.blur = build(shaders::kScreenVertex, shaders::kBlurFragment, "blur");
  g.composite = build(shaders::kScreenVertex, shaders::kCompositeFragment, "composite");
  g.quad2d = build(shaders::k2dVertex, shaders::k2dFragment, "interface");
  if (!g.lit || !g.depth || !g.flat || !g.blur || !g.composite || !g.quad2d) return false;
  glGetIntegerv(GL_MAX_SAMPLES, &g.maxSamples);
  std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Renderer names that mean drawing on the CPU. RenderFrame then defaults to one sample per pixel
  // instead of four.
  g.software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
               name.find("Software") != std::string::npos;
  // Holds no attributes. The full-screen passes draw three vertices without a buffer, but a core
  // profile still wants some vertex array bound.
  glGenVertexArrays(1, &g.emptyVao);

  glGenVertexArrays(1, &g.flatVao);
  glGenBuffers(1, &g.flatVbo);
  glBindVertexArray(g.flatVao);
  // Each attribute pointer remembers the buffer bound at the time of the call, so this comes
  // first. Later uploads refill the same buffer and the layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, g.flatVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, color));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, uv));

  glGenVertexArrays(1, &g.vao2d);
  glGenBuffers(1, &g.vbo2d);
  glBindVertexArray(g.vao2d);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo2d);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, local));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, half));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, shape));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, border));
  glBindVertexArray(0);

  glGenTextures(1, &g.white);
  glBindTexture(GL_TEXTURE_2D, g.white);
  // One white pixel, bound for quads without a picture, so plain and textured shapes go through
  // the same shader.
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The shadow map has no colour attachment; the array is there only because a format pointer is
  // passed, and the count of 0 means it is not read.
  GLenum none[1] = {};
  g.shadow.Create(kShadowSize, kShadowSize, 0, none, true, true);
  return true;
}

// Makes the targets match the frame size and sample count, and rebuilds them only on a change. The
// multisampled target is checked apart from the rest, so switching antialiasing does not recreate
// the bloom and final images.
void EnsureTargets(GpuState& g, int w, int h, int samples) {
  // Attachment 0 is the picture, attachment 1 the glow. The glow is in half floats because a
  // strong glow goes above 1, where 8-bit channels would cut it off.
  GLenum sceneFormats[2] = {GL_RGBA8, GL_RGBA16F};
  samples = std::clamp(samples, 1, g.maxSamples);
  // With one sample the right state is to have no multisampled target at all; RenderFrame reads
  // that as drawing straight into the scene target.
  bool msOk = samples <= 1 ? g.multisample.fbo == 0
                           : (g.multisample.fbo && g.multisample.samples == samples &&
                              g.multisample.width == w && g.multisample.height == h);
  if (!msOk) {
    g.multisample.Destroy();
    if (samples > 1) g.multisample.CreateMultisample(w, h, samples, 2, sceneFormats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (g.scene.fbo && g.scene.width == w && g.scene.height == h) return;
  g.scene.Create(w, h, 2, sceneFormats, true);
  GLenum glow[1] = {GL_RGBA16F};
  for (int i = 0; i < 2; ++i) {
    // A 1280x720 frame gives 320x180 here and 160x90 for the wide halo. The floor of 1 keeps a
    // tiny window from asking for a zero-sized texture, as 3 / 4 is 0.
    g.bloomNear[i].Create(std::max(1, w / 4), std::max(1, h / 4), 1, glow, false);  // the glow's core
    g.bloomWide[i].Create(std::max(1, w / 8), std::max(1, h / 8), 1, glow, false);
  }
  GLenum finalFormat[1] = {GL_RGBA8};
  g.final.Create(w, h, 1, finalFormat, false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Inverse transpose, so normals stay at right angles to the surface under uneven scale. A model
// stretched by 2 along x has the x part of its normals halved. The matrix needs an inverse, so no
// axis may be scaled to zero.
glm::mat3 NormalMatrix(const glm::mat4& model) {
  return glm::inverseTranspose(glm::mat3(model));
}

}  // namespace

// What there is to draw this frame, as plain pointers that are not kept beyond it. Named in
// DrawCamera's signature, hence outside the unnamed namespace.
struct FrameDrawables {
  std::vector<MeshRenderer*> meshes;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleSystem*> particles;
};

namespace {

// Sorts the active components by kind once per frame, so the shadow pass and each camera work from
// the same lists. Things with nothing to show are dropped here: meshes without indices, lines with
// fewer than two points, empty particle systems.
FrameDrawables Gather(Engine& engine) {
  FrameDrawables d;
  for (Component* c : engine.liveComponents()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
      if (m->mesh && !m->mesh->indices.empty()) d.meshes.push_back(m);
    } else if (auto* l = dynamic_cast<LineRenderer*>(c)) {
      if (l->positionCount() >= 2) d.lines.push_back(l);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
      if (!p->particles().empty()) d.particles.push_back(p);
    }
  }
  return d;
}

}  // namespace

// A waiting screenshot forces a frame even while drawing is switched off, so there is a current
// picture to save.
void Renderer::Draw(Engine& engine) {
  if (drawFrames || !pendingShots_.empty()) RenderFrame(engine);
}

void Renderer::RenderFrame(Engine& engine) {
  GpuState& g = *gpu_;
  if (!gl::ContextAlive()) return;
  // First frame only. GL objects need a live context, which is known to exist by this point.
  if (!g.ready) {
    if (!Setup(g, engine.log())) return;
    g.ready = true;
  }
  // Comes before the size is read, because frameWidth and frameHeight ask Screen.
  if (window_) Screen::FitToDrawable(window_->drawableWidth(), window_->drawableHeight());
  const int w = frameWidth(), h = frameHeight();
  // A positive setting wins; otherwise 1 sample in software and 4 on a GPU. EnsureTargets then
  // limits the number to what the driver offers.
  EnsureTargets(g, w, h, antialiasing > 0 ? antialiasing : g.software ? 1 : 4);
  g.Collect();
  stats_ = RenderStats{};

  FrameDrawables d = Gather(engine);
  std::vector<Camera*> cameras = Camera::allCameras();

  // The sun: Euler (50, -30, 0), the usual default light of a fresh scene.
  Vec3 toLight = -glm::normalize(sunDirection);
  glm::mat4 lightViewProj(1.0f);
  bool haveShadows = false;
  if (shadows) {
    // World-space box around the shadow casters. It is fitted again each frame, so the map's
    // texels go where the casters are.
    Bounds casters;
    bool any = false;
    for (MeshRenderer* m : d.meshes) {
      if (!m->castShadows) continue;
      Bounds b = m->mesh->bounds();
      glm::mat4 model = m->transform().LocalToWorld();
      // The bits of i pick the corner: 5 is binary 101, so max x, min y, max z. All eight are
      // transformed because a rotated box can reach out with any of them.
      for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        Vec3 wc = Vec3(model * glm::vec4(corner, 1));
        if (!any) {
          // Starts the box at the first corner; starting from an empty box at the origin would
          // stretch it to there.
          casters = Bounds{wc, wc};
          any = true;
        }
        casters.min = glm::min(casters.min, wc);
        casters.max = glm::max(casters.max, wc);
      }
    }
    if (any) {
      Vec3 center = casters.center();
      // Half the box's diagonal plus a margin covers the casters from any light direction. A box
      // of 6 x 8 x 0 has diagonal 10, so the radius is 5.5, the light stands 11 away and the depth
      // range is 0 to 22. Beyond 60 the map stops growing, and casters outside that radius get no
      // shadow.
      float radius = std::min(60.0f, glm::length(casters.size()) * 0.5f + 0.5f);
      // lookAt breaks down when the view direction and up are parallel, so a sun almost straight
      // overhead uses z as up.
      Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      glm::mat4 view = glm::lookAt(center + toLight * radius * 2.0f, center, up);
      glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
      lightViewProj = proj * view;
      haveShadows = true;
      glBindFramebuffer(GL_FRAMEBUFFER, g.shadow.fbo);
      glViewport(0, 0, kShadowSize, kShadowSize);
      // glClear obeys both the scissor box and the depth mask, so leftovers of either would leave
      // part or all of the old depth in place.
      glDisable(GL_SCISSOR_TEST);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Pushes the stored depth slightly away from the light, so that lit surfaces do not speckle
      // themselves with shadow through rounding.
      glPolygonOffset(1.5f, 2.0f);
      glUseProgram(g.depth);
      glUniformMatrix4fv(U(g.depth, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
      for (MeshRenderer* m : d.meshes) {
        if (!m->castShadows) continue;
        GpuMesh& gm = g.Upload(m->mesh);
        glm::mat4 model = m->transform().LocalToWorld();
        glUniformMatrix4fv(U(g.depth, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(gm.vao);
        glDrawElements(GL_TRIANGLES, gm.count, GL_UNSIGNED_INT, nullptr);
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }

  // The scene: bands first, then each camera's view in its viewport.
  const bool resolve = g.multisample.fbo != 0;
  glBindFramebuffer(GL_FRAMEBUFFER, resolve ? g.multisample.fbo : g.scene.fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const float band[4] = {bandColor.r, bandColor.g, bandColor.b, 1};
  const float noGlow[4] = {0, 0, 0, 0};
  // Cleared one attachment at a time: glClear would put the band colour into the glow image too,
  // and the bands would shine.
  glClearBufferfv(GL_COLOR, 0, band);
  glClearBufferfv(GL_COLOR, 1, noGlow);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Cameras paint in list order. Each clears only its own rectangle, so a later one covers an
  // earlier one where they overlap.
  for (Camera* cam : cameras) {
    Rect r = cam->pixelRect();
    // Edges are rounded rather than sizes, so neighbouring views meet without a gap. Two halves of
    // 101 pixels share the edge 50.5, which becomes 51 for both: 0 to 51 and 51 to 101.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    if (x1 <= x0 || y1 <= y0) continue;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // The viewport does not limit clears; only the scissor box does.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    const float bg[4] = {cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1};
    glClearBufferfv(GL_COLOR, 0, bg);
    glClearBufferfv(GL_COLOR, 1, noGlow);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCamera(engine, *cam, d, haveShadows, lightViewProj, toLight);
  }
  glDisable(GL_SCISSOR_TEST);
  if (resolve) {
    // Both the picture and the glow target are averaged down into the plain scene target.
    for (int i = 0; i < 2; ++i) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, g.multisample.fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0 + i);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.scene.fbo);
      GLenum target = GL_COLOR_ATTACHMENT0 + i;
      // A blit copies the one read buffer into every enabled draw buffer, so just the matching
      // attachment is enabled. Otherwise the glow would overwrite the picture.
      glDrawBuffers(1, &target);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The draw buffer list belongs to the scene framebuffer and outlives this frame. Left at one
    // attachment, a later frame without multisampling would lose its picture.
    GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Samples the scene textures, so the resolve has to be done by now. Leaves the merged picture in
  // the final target.
  ApplyGlow();

  // The interface, over the finished 3D picture.
  glBindFramebuffer(GL_FRAMEBUFFER, g.final.fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the picture stays opaque. Half-transparent paint over alpha 1
  // gives 0.5 + 1 x 0.5 = 1; with the colour factors it would give 0.25 + 0.5 = 0.75, and saved
  // screenshots would show it.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (Overlay* o : overlays_) o->DrawOverlay(*this);
  Flush2D();
  // Drops a clip an overlay may have left on. The scissor box also cuts clears and blits, so
  // Present would copy only part of the frame.
  SetClip2D(std::nullopt);
  glDisable(GL_BLEND);
  // Set before the screenshots, because ReadPixels returns an empty image until a frame has been
  // drawn.
  g.frameDrawn = true;

  for (const auto& shot : pendingShots_) SaveScreenshot(shot, engine);
  pendingShots_.clear();
  Present();
}

// Draws one camera's view into the framebuffer, viewport and scissor box that RenderFrame has set.
// Opaque meshes come first so their depth hides what lies behind them, then transparent meshes,
// lines and particles blend over them.
void Renderer::DrawCamera(Engine&, Camera& camera, const FrameDrawables& d, bool haveShadows,
                          const glm::mat4& lightViewProj, const Vec3& toLight) {
  GpuState& g = *gpu_;
  glm::mat4 view = camera.ViewMatrix(), proj = camera.ProjectionMatrix();
  glm::mat4 viewProj = proj * view;
  Vec3 camPos = camera.transform().position();
  Vec3 camRight = camera.transform().right(), camUp = camera.transform().up();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view flips handedness (the camera looks along +z with x to the right), so outward faces
  // reach the screen clockwise.
  glFrontFace(GL_CW);

  glUseProgram(g.lit);
  glUniformMatrix4fv(U(g.lit, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(U(g.lit, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform3fv(U(g.lit, "uToLight"), 1, glm::value_ptr(toLight));
  glUniform3f(U(g.lit, "uLightColor"), sunColor.r, sunColor.g, sunColor.b);
  glUniform3f(U(g.lit, "uSky"), skyAmbient.r, skyAmbient.g, skyAmbient.b);
  glUniform3f(U(g.lit, "uGround"), groundAmbient.r, groundAmbient.g, groundAmbient.b);
  glUniform3fv(U(g.lit, "uCameraPos"), 1, glm::value_ptr(camPos));
  // Without casters the light matrix is just the identity and the map was not redrawn, so the
  // shader is told not to use it.
  glUniform1i(U(g.lit, "uShadows"), haveShadows ? 1 : 0);
  glUniform1f(U(g.lit, "uShadowTexel"), 1.0f / kShadowSize);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.shadow.depth);
  glUniform1i(U(g.lit, "uShadowMap"), 0);

  // Expects the lit program to be current. Uniforms keep their values between draws, so both glow
  // terms are sent for each mesh, even as zeros; otherwise a plain mesh would inherit the glow of
  // the one before.
  auto drawMesh = [&](MeshRenderer* m) {
    const Material& mat = m->material();
    GpuMesh& gm = g.Upload(m->mesh);
    glm::mat4 model = m->transform().LocalToWorld();
    glm::mat3 normalMat = NormalMatrix(model);
    glUniformMatrix4fv(U(g.lit, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(U(g.lit, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4f(U(g.lit, "uColor"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    Vec3 own(0), pattern(0);
    if (mat.shader == Shader::Glow) {
      Color glow = mat.GetColor(kGlowColor), tex = mat.GetColor(kGlowTextureColor);
      // Glow power scales the colour and may exceed 1. Negative values count as 0, so a glow
      // cannot take light away.
      own = Vec3(glow.r, glow.g, glow.b) * std::max(0.0f, mat.GetFloat(kGlowPower));
      pattern = Vec3(tex.r, tex.g, tex.b) * (std::max(0.0f, mat.GetFloat(kGlowTextureStrength)) * 0.25f);
    } else if (mat.shader == Shader::Unlit) {
      own = Vec3(0);
    }
    glUniform3fv(U(g.lit, "uEmission"), 1, glm::value_ptr(own));
    glUniform3fv(U(g.lit, "uPatternGlow"), 1, glm::value_ptr(pattern));
    glUniform1f(U(g.lit, "uSmooth"), mat.smoothness);
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, gm.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
  };

  // Opaque first, then see-through ones from far to near.
  std::vector<MeshRenderer*> transparent;
  glDisable(GL_BLEND);
  for (MeshRenderer* m : d.meshes) {
    // A little below 1, so an alpha that misses 1 through rounding still counts as opaque.
    if (m->material().color.a < 0.999f)
      transparent.push_back(m);
    else
      drawMesh(m);
  }
  if (!transparent.empty()) {
    // Distance is taken to each mesh's origin, not its nearest surface, so large or interlocking
    // meshes can still blend in the wrong order.
    std::sort(transparent.begin(), transparent.end(), [&](MeshRenderer* a, MeshRenderer* b) {
      return glm::length(a->transform().position() - camPos) >
             glm::length(b->transform().position() - camPos);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written: see-through meshes hide behind opaque ones without
    // cutting holes in each other.
    glDepthMask(GL_FALSE);
    for (MeshRenderer* m : transparent) drawMesh(m);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Lines and particles as camera-facing ribbons and quads.
  std::vector<FlatVertex> verts;
  // Adds two triangles, a-b-c and a-c-e, with texture coordinates running from 0 to 1 over the
  // quad.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 e, Color col) {
    // a-b bottom edge, e-c top edge (e above a)
    verts.push_back({a, col, {0, 0}});
    verts.push_back({b, col, {1, 0}});
    verts.push_back({c, col, {1, 1}});
    verts.push_back({a, col, {0, 0}});
    verts.push_back({c, col, {1, 1}});
    verts.push_back({e, col, {0, 1}});
  };
  // Ribbons can turn either side to the camera, and culling would make them vanish from one of
  // them.
  glDisable(GL_CULL_FACE);
  glUseProgram(g.flat);
  glUniformMatrix4fv(U(g.flat, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(g.flatVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.flatVbo);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (LineRenderer* l : d.lines) {
    // One draw per line: each has its own glow and look (the game draws one or two).
    verts.clear();
    std::vector<Vec3> pts = l->WorldPositions();
    float hw = l->width * 0.5f;
    // Each point's side offset is perpendicular to the line and to the view, averaged at joints.
    std::vector<Vec3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // The last point has no next segment and uses the one before it, which needs at least two
      // points; Gather checks that.
      Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
      // Both segments count equally at a joint whatever their length. One along x followed by one
      // along y gives a diagonal, so the two strips meet there without a step.
      if (i > 0 && i + 1 < pts.size())
        dir = Normalized(pts[i] - pts[i - 1]) + Normalized(pts[i + 1] - pts[i]);
      Vec3 s = glm::cross(Normalized(dir), Normalized(camPos - pts[i]));
      side[i] = Normalized(s) * hw;
    }
    // Neighbouring quads share the offset at their common point, which leaves no crack along the
    // ribbon.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      quad(pts[i] - side[i], pts[i + 1] - side[i + 1], pts[i + 1] + side[i + 1], pts[i] + side[i], l->color);
    ++stats_.lineDraws;
    glUniform1f(U(g.flat, "uGlow"), l->glow);
    glUniform1i(U(g.flat, "uRound"), l->ribbon ? 2 : 0);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(FlatVertex), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  }
  if (!d.particles.empty()) {
    verts.clear();
    for (ParticleSystem* ps : d.particles) {
      for (const Particle& p : ps->particles()) {
        // Share of life left, 1 at birth and 0 at the end; a lifetime of 0 counts as over, which
        // also avoids dividing by it. At age 1.5 of 2 it is 0.25, so alpha falls to a quarter.
        float life = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 0;
        Color c = ps->color;
        c.a *= life;
        // Shrinks from full size to half over the particle's life: 0.25 left gives 0.625 of the
        // size. This is the distance from centre to edge, so the quad is twice as wide.
        float s = p.size * (0.5f + 0.5f * life);
        Vec3 r = camRight * s, u = camUp * s;
        quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c);
      }
      // Counts particle systems, not GL draws; all of them go out in the single call below.
      ++stats_.particleDraws;
    }
    // Particles are not sorted, so they must not write depth, or the ones drawn first would punch
    // square holes in those behind.
    glDepthMask(GL_FALSE);
    glUniform1f(U(g.flat, "uGlow"), 0.8f);
    glUniform1i(U(g.flat, "uRound"), 1);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(FlatVertex), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Blurs the glow image at two sizes and merges it with the picture into the final target. Runs
// even with glow switched off, because this merge is what puts the scene there.
void Renderer::ApplyGlow() {
  GpuState& g = *gpu_;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(g.emptyVao);
  // Draws src over the whole of dst. The two must be different images, as GL leaves reading from
  // the texture being written undefined; hence the pairs of bloom targets.
  auto pass = [&](gl::Target& dst, GLuint src, float sx, float sy) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glBindTexture(GL_TEXTURE_2D, src);
    glUniform2f(U(g.blur, "uStep"), sx, sy);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  if (glowEnabled) {
    glUseProgram(g.blur);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(U(g.blur, "uSource"), 0);
    // Bright pass: the glow target holds only what glows. Down to a quarter of the size with a first
    // blur, then widening blurs; an eighth-size copy gives the wide soft halo. A glow is soft, so a
    // quarter-size blur looks the same as a half-size one at a quarter of the cost (on a software
    // renderer the half-size blur took as long as the rest of the frame).
    for (int level = 0; level < 2; ++level) {
      gl::Target* t = level == 0 ? g.bloomNear : g.bloomWide;
      float tx = 1.0f / t[0].width, ty = 1.0f / t[0].height;
      pass(t[0], g.scene.color[1], 0, 0);
      // The wide level gets one round fewer, but at least one. With glowBlurPasses at 3 the near
      // level steps 1, 2 and 3 texels apart and the wide level 1 and 2.
      int passes = std::max(1, glowBlurPasses - level);
      for (int i = 0; i < passes; ++i) {
        float spread = 1.0f + i;
        // Across into the second image, then down back into the first, so the result always ends
        // in t[0], which the merge below reads.
        pass(t[1], t[0].color[0], tx * spread, 0);
        pass(t[0], t[1].color[0], 0, ty * spread);
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g.final.fbo);
  glViewport(0, 0, g.final.width, g.final.height);
  glUseProgram(g.composite);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.scene.color[0]);
  glUniform1i(U(g.composite, "uScene"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g.bloomNear[0].color[0]);
  glUniform1i(U(g.composite, "uBloomA"), 1);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, g.bloomWide[0].color[0]);
  glUniform1i(U(g.composite, "uBloomB"), 2);
  // With glow off the bloom images still hold old or no content, so their strength is set to 0.
  glUniform1f(U(g.composite, "uBloom"), glowEnabled ? glowIntensity : 0.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // CreateTexture binds to whichever unit is active, so unit 0 is made active again for later
  // code.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

// Uploads an image, or returns null without a context or pixels. Rows are sent in the order given,
// top row first, which DrawShape2D allows for when it picks texture coordinates.
std::shared_ptr<Texture> Renderer::CreateTexture(const ImageRgba& image, bool smooth) {
  if (!gl::ContextAlive() || image.empty()) return nullptr;
  auto t = std::shared_ptr<Texture>(new Texture());
  glGenTextures(1, &t->handle_);
  t->width_ = image.width;
  t->height_ = image.height;
  glBindTexture(GL_TEXTURE_2D, t->handle_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // GL's default minifying filter expects mipmaps. None are made here, so without an explicit
  // filter the texture would be incomplete and not sample properly.
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

std::shared_ptr<Texture> Renderer::LoadTexture(Engine& engine, const std::string& path, int pixelWidth,
                                               int pixelHeight) {
  GpuState& g = *gpu_;
  // Keeps lookups below the resource root. It is a plain text match, so a name such as a..b is
  // refused as well.
  if (path.find("..") != std::string::npos) {
    if (!g.missingTextures.count(path)) engine.log().Warning("renderer: refused picture path " + path);
    g.missingTextures[path] = true;
    return nullptr;
  }
  const bool vector = IsVectorPicture(engine, path);
  std::string key = path;
  int w = 0, h = 0;
  if (vector) {
    // Drawn at the size shown, rounded up to a few pixels so a slightly different size shares one.
    auto step = [](int v) { return std::clamp((std::max(v, 1) + 3) / 4 * 4, 4, 2048); };
    // Sizes go up to the next multiple of 4, between 4 and 2048: 30 becomes 32, 101 becomes 104,
    // 3000 becomes 2048. With no width 128 is used, and with no height the picture is square.
    w = step(pixelWidth > 0 ? pixelWidth : 128);
    h = step(pixelHeight > 0 ? pixelHeight : w);
    // Each drawn size is an entry of its own, such as name@32x32. A PNG ignores the wanted size
    // and is stored under its path alone.
    key += "@" + std::to_string(w) + "x" + std::to_string(h);
  }
  if (auto it = g.textureCache.find(key); it != g.textureCache.end()) return it->second;
  if (g.missingTextures.count(path)) return nullptr;
  std::optional<ImageRgba> image;
  if (vector) {
    std::string why;
    if (!SvgPlugin(&why)) {
      // Without the plug-in every vector picture is missing: one line says so, not one per picture.
      if (!g.noVectorPicturesTold)
        engine.log().Warning("renderer: no vector pictures, drawn as plain shapes: " + why);
      g.noVectorPicturesTold = true;
    } else {
      image = RasteriseSvg(engine.resources().root() / (path + ".svg"), w, h, &why);
      if (!image) engine.log().Warning("renderer: picture " + path + ".svg not drawn: " + why);
    }
  } else {
    image = LoadPng(engine.resources().root() / (path + ".png"));
    if (!image) engine.log().Warning("renderer: no picture " + path);
  }
  if (!image) {
    g.missingTextures[path] = true;
    return nullptr;
  }
  auto t = CreateTexture(*image);
  g.textureCache[key] = t;
  return t;
}

// Remembers the answer for each path, so the disk is asked once and a file added later goes
// unnoticed. The error code form of exists does not throw; a failed check counts as no.
bool Renderer::IsVectorPicture(Engine& engine, const std::string& path) const {
  GpuState& g = *gpu_;
  if (auto it = g.vectorPictures.find(path); it != g.vectorPictures.end()) return it->second;
  std::error_code ec;
  const bool vector = path.find("..") == std::string::npos &&
                      std::filesystem::exists(engine.resources().root() / (path + ".svg"), ec);
  g.vectorPictures[path] = vector;
  return vector;
}

void Renderer::DrawQuad2D(const Rect& px, Color color, const Texture* texture, Rect uv) {
  DrawShape2D(px, color, Shape2D{}, texture, uv);
}

// Queues a shape; nothing reaches the screen until Flush2D. Only the texture's GL name is kept, so
// the texture has to live until then.
void Renderer::DrawShape2D(const Rect& px, Color color, const Shape2D& shape, const Texture* texture,
                           Rect uv) {
  GpuState& g = *gpu_;
  GLuint tex = texture ? texture->handle() : g.white;
  // One draw call can use one texture, so a new one sends what is queued. Shapes in a row with the
  // same texture share a call, and painting order is kept.
  if (tex != g.batchTexture) {
    Flush2D();
    g.batchTexture = tex;
  }
  float u0 = uv.x, u1 = uv.x + uv.width;
  // The caller's uv counts up from the bottom, while v = 0 is the picture's top row. For the full
  // rectangle the bottom edge gets 1 and the top edge 0; for y 0.5 and height 0.5, the upper half,
  // they get 0.5 and 0.
  float t0 = 1 - uv.y, t1 = 1 - (uv.y + uv.height);  // textures are stored top row first
  const Vec2 half(px.width * 0.5f, px.height * 0.5f);
  const glm::vec4 form(shape.radius, shape.border, shape.softness, shape.shade);
  auto corner = [&](float x, float y, float u, float v, float sx, float sy) {
    // The local position is the corner as seen from the centre: a 100 x 40 shape runs from (-50,
    // -20) to (50, 20), and GL interpolates it for the pixels between.
    return Vertex2D{{x, y}, {u, v}, color, {sx * half.x, sy * half.y}, half, form, shape.borderColor};
  };
  Vertex2D bl = corner(px.x, px.y, u0, t0, -1, -1), br = corner(px.xMax(), px.y, u1, t0, 1, -1);
  Vertex2D tr = corner(px.xMax(), px.yMax(), u1, t1, 1, 1), tl = corner(px.x, px.yMax(), u0, t1, -1, 1);
  g.batch.insert(g.batch.end(), {bl, br, tr, bl, tr, tl});
  ++stats_.quads2d;
}

// Draws the queued shapes in one call and empties the queue. Blending and the target framebuffer
// come from RenderFrame, so it is meant for use while overlays are drawn.
void Renderer::Flush2D() {
  GpuState& g = *gpu_;
  if (g.batch.empty()) return;
  glUseProgram(g.quad2d);
  glUniform2f(U(g.quad2d, "uScreen"), static_cast<float>(g.final.width), static_cast<float>(g.final.height));
  glActiveTexture(GL_TEXTURE0);
  // Bound afresh here, so loading a picture while shapes are queued does not disturb them.
  glBindTexture(GL_TEXTURE_2D, g.batchTexture ? g.batchTexture : g.white);
  glUniform1i(U(g.quad2d, "uTexture"), 0);
  glBindVertexArray(g.vao2d);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo2d);
  glBufferData(GL_ARRAY_BUFFER, g.batch.size() * sizeof(Vertex2D), g.batch.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.batch.size()));
  glBindVertexArray(0);
  g.batch.clear();
}

// Limits later shapes to a pixel rectangle, or lifts the limit when given none. Flushes first,
// because shapes already queued belong to the previous clip.
void Renderer::SetClip2D(std::optional<Rect> px) {
  Flush2D();
  if (!px) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
  int x0 = static_cast<int>(std::floor(px->x)), y0 = static_cast<int>(std::floor(px->y));
  int x1 = static_cast<int>(std::ceil(px->xMax())), y1 = static_cast<int>(std::ceil(px->yMax()));
  glEnable(GL_SCISSOR_TEST);
  // GL rejects negative sizes and would keep the old box, so an inside-out rectangle becomes an
  // empty one that hides everything.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Copies the final target back to memory, or returns an empty image if no frame has been drawn
// yet. The read makes the CPU wait for the GPU to finish drawing.
ImageRgba Renderer::ReadPixels() const {
  GpuState& g = *gpu_;
  ImageRgba image;
  if (!gl::ContextAlive() || !g.frameDrawn || !g.final.fbo) return image;
  image.width = g.final.width;
  image.height = g.final.height;
  // The cast comes first so the product is worked out in size_t and not in int.
  std::vector<uint8_t> bottomUp(static_cast<size_t>(image.width) * image.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.final.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(image.width) * 4;
  // GL hands over the bottom row first and images keep the top row first, so rows are swapped:
  // with 3 rows, row 0 comes from row 2.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&bottomUp[(image.height - 1 - y) * row], row, &image.rgba[y * row]);
  return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, Engine& engine) const {
  ImageRgba image = ReadPixels();
  if (image.empty()) {
    engine.log().Error("screenshot: nothing has been drawn yet, " + file.string() + " not written");
    return false;
  }
  std::error_code ec;
  // An error here is not reported by itself; if the folder is missing, saving the file fails below
  // and is logged there.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!SavePng(image, file)) {
    engine.log().Error("screenshot: cannot write " + file.string());
    return false;
  }
  engine.log().Info("screenshot: saved " + file.string());
  return true;
}

// Blocks until the GPU has carried out the commands sent so far.
void Renderer::Finish() const {
  if (gl::ContextAlive()) glFinish();
}

// Copies the final target into the window and shows it. The scissor test has to be off, which
// RenderFrame sees to.
void Renderer::Present() {
  if (!window_) return;
  GpuState& g = *gpu_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.final.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The game's screen where it lies in the window; black beside it when it keeps a portrait shape.
  const Rect to = Screen::placement();
  // Only needed when the picture leaves part of the width uncovered; otherwise the copy replaces
  // what was there. It has to come before the copy, as it clears the whole window.
  if (to.x > 0 || to.width < window_->drawableWidth()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Linear filtering, because the place in the window may differ in size from the frame.
  glBlitFramebuffer(0, 0, g.final.width, g.final.height, int(to.x), int(to.y), int(to.xMax()), int(to.yMax()),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_->Present();
}

}  // namespace cf
