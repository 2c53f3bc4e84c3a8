/*
 * Compiles and links shader programs, and builds and frees framebuffers with their attachments.
 * Each failure while building a program deletes what was made so far and returns 0. A Target frees
 * its old objects before it allocates new ones, and the counts and flags it records then tell
 * Destroy which kind of GL object each name is. All of it but the context flag needs a current GL
 * context.
 */
#include "engine/render/gl_util.h"

namespace cf::gl {

namespace {
// Destroy does not consult this flag, so its caller has to know that the context is alive.
bool gContextAlive = false;

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 2047 characters and the terminating null.
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

bool ContextAlive() {
  return gContextAlive;
}
void SetContextAlive(bool alive) {
  gContextAlive = alive;
}

// The fragment shader is compiled only once the vertex shader has passed, so error holds the
// message of the first stage that failed; on success it is left untouched.
GLuint Program(const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// count is at most 2, the size of color and buffers, and formats needs that many entries. The new
// framebuffer is still bound on return.
void Target::Create(int w, int h, int count, const GLenum* formats, bool withDepth, bool depthTexture) {
  // Must come before the fields change, since Destroy reads the old colors, samples and
  // depthIsTexture.
  Destroy();
  width = w;
  height = h;
  colors = count;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  for (int i = 0; i < count; ++i) {
    glGenTextures(1, &color[i]);
    glBindTexture(GL_TEXTURE_2D, color[i]);
    bool floating = formats[i] == GL_RGBA16F || formats[i] == GL_R11F_G11F_B10F;
    // With null data nothing is uploaded: formats[i] decides the storage, and the last two
    // arguments only have to be valid.
    glTexImage2D(GL_TEXTURE_2D, 0, formats[i], w, h, 0, GL_RGBA, floating ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, color[i], 0);
  }
  if (withDepth) {
    if (depthTexture) {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
      // Lookups outside the texture read depth 1, so a reference of 0.7 passes the LEQUAL
      // comparison there (0.7 <= 1).
      float border[4] = {1, 1, 1, 1};
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    } else {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }
  depthIsTexture = depthTexture;
  // A target without colour attachments must have its draw buffer set to none.
  if (count > 0)
    glDrawBuffers(count, buffers);
  else
    glDrawBuffer(GL_NONE);
}

// Always adds a depth buffer. sampleCount must be above 0, because Destroy takes samples > 0 as
// the sign that the colours are renderbuffers, not textures.
void Target::CreateMultisample(int w, int h, int sampleCount, int count, const GLenum* formats) {
  Destroy();
  width = w;
  height = h;
  colors = count;
  samples = sampleCount;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  for (int i = 0; i < count; ++i) {
    glGenRenderbuffers(1, &color[i]);
    glBindRenderbuffer(GL_RENDERBUFFER, color[i]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, formats[i], w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, buffers[i], GL_RENDERBUFFER, color[i]);
  }
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  depthIsTexture = false;
  glDrawBuffers(count, buffers);
}

// Does nothing on an empty target, and resets every field at the end, so calling it twice is
// harmless.
void Target::Destroy() {
  if (!fbo) return;
  glDeleteFramebuffers(1, &fbo);
  for (int i = 0; i < colors; ++i) {
    if (samples > 0)
      glDeleteRenderbuffers(1, &color[i]);
    else
      glDeleteTextures(1, &color[i]);
  }
  if (depth) {
    if (depthIsTexture)
      glDeleteTextures(1, &depth);
    else
      glDeleteRenderbuffers(1, &depth);
  }
  *this = Target{};
}

}  // namespace cf::gl
