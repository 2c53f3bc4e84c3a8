#pragma once
// Small helpers over raw OpenGL: shader programs, render targets. Internal to the renderer.
#include <epoxy/gl.h>

#include <string>

namespace cf::gl {

// Links a vertex and a fragment shader; 0 (and the compiler's message in error) on failure.
GLuint Program(const char* vertex, const char* fragment, std::string* error);

// A framebuffer with colour attachments of the given formats and an optional depth buffer.
struct Target {
  GLuint fbo = 0;
  GLuint color[2] = {0, 0};
  GLuint depth = 0;
  int width = 0, height = 0;
  int colors = 0;
  bool depthIsTexture = false;
  void Create(int w, int h, int count, const GLenum* formats, bool withDepth, bool depthTexture = false);
  // Multisampled render buffers (drawn into, then resolved into a plain target).
  void CreateMultisample(int w, int h, int samples, int count, const GLenum* formats);
  int samples = 0;
  void Destroy();
};

// Whether a GL context made by a Window is alive (GL objects may only be freed while it is).
bool ContextAlive();
void SetContextAlive(bool alive);

}  // namespace cf::gl
