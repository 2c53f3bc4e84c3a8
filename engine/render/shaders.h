/*
 * Holds the GLSL 3.30 sources that draw a frame, as strings to be compiled at run time. The lit
 * and flat fragment shaders write colour to target 0 and blooming light to target 1, so both need
 * a framebuffer with two colour attachments. A blur run spreads light along uStep only, so a round
 * blur takes one run across and one down. The composite then adds two bloom textures to the scene.
 * Attribute locations are fixed in the vertex shaders, and vertex buffers have to follow them.
 */
#pragma once
// The renderer's GLSL programs.

namespace cf::shaders {

// Lit meshes: a sun with soft shadows (3x3 filtered shadow map), sky/ground ambient, a highlight, and
// the glow material's emission written to a second target for the bloom.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vLight = uLightViewProj * w;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

// Shadow returns the lit share of a point: 1 when shadows are off or the point lies outside the
// map, otherwise the mean of nine comparisons, so three blocked samples leave 0.67. The bias grows
// as the surface turns from the sun, 0.00125 at a dot product of 0.5, to stop a surface shadowing
// itself. uToLight must have unit length, as it is never normalised here. uSmooth sharpens and
// strengthens the highlight together: 0.5 gives exponent 52 and strength 0.3. Emission reaches the
// colour at 0.3 but the glow target in full.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uPatternGlow;
uniform float uSmooth;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform int uShadows;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;

float Shadow(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, uToLight)), 0.0008);
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.5, p.z - bias));
  return lit / 9.0;
}

void main() {
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, uToLight), 0.0);
  float shadow = ndl > 0.0 ? Shadow(n) : 1.0;
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(uToLight + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uSmooth)) * uSmooth * 0.6 * step(0.0, ndl);
  // The glow material's surface pattern: a soft inner panel, brighter towards the middle of each face.
  vec2 c = abs(vUv - 0.5) * 2.0;
  float panel = 1.0 - smoothstep(0.55, 0.95, max(c.x, c.y));
  vec3 emission = uEmission + uPatternGlow * (0.4 + 0.6 * panel);
  vec3 lit = uColor.rgb * (ambient + uLightColor * ndl * shadow) + uLightColor * specular * shadow;
  oColor = vec4(lit + emission * 0.3, uColor.a);
  oGlow = vec4(emission, 1.0);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The body is empty because the rasteriser supplies the depth from gl_Position; a depth-only pass
// has no colour to write.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Lines and particles: flat colour per vertex; uGlow scales how much of it blooms.
inline constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform float uGlow;
uniform int uRound;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
void main() {
  float a = vColor.a;
  vec3 rgb = vColor.rgb;
  if (uRound == 1) {
    float d = length(vUv - 0.5) * 2.0;
    a *= 1.0 - smoothstep(0.6, 1.0, d);
    if (a <= 0.01) discard;
  }
  if (uRound == 2) {
    // A ribbon across v: soft edges and a near-white core, like a neon tube.
    float across = abs(vUv.y * 2.0 - 1.0);
    a *= 1.0 - smoothstep(0.55, 1.0, across);
    rgb = mix(rgb, vec3(1.0), 0.55 * (1.0 - smoothstep(0.0, 0.35, across)));
  }
  oColor = vec4(rgb, a);
  oGlow = vec4(rgb * uGlow, a);
}
)";

// Full-screen passes.
inline constexpr const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Gaussian blur along one direction (9 taps folded into 5 linear samples).
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
void main() {
  vec3 sum = texture(uSource, vUv).rgb * 0.2270270270;
  sum += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
  sum += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
  sum += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
  sum += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
  oColor = vec4(sum, 1.0);
}
)";

// Scene plus bloom, with a soft roll-off so bright glow does not clip hard.
inline constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloomA;
uniform sampler2D uBloomB;
uniform float uBloom;
out vec4 oColor;
void main() {
  vec3 scene = texture(uScene, vUv).rgb;
  vec3 bloom = (texture(uBloomA, vUv).rgb * 0.6 + texture(uBloomB, vUv).rgb * 0.8) * uBloom;
  // The bloom lightens like light added to the scene, but never past white: with no bloom the scene
  // passes unchanged.
  vec3 c = 1.0 - (1.0 - scene) * exp(-bloom);
  oColor = vec4(c, 1.0);
}
)";

// Interface quads in screen pixels. A quad with a shape (vShape.x >= 0) is a rounded box drawn by
// its signed distance: antialiased over one pixel at any size, with a border, a vertical shade, or
// as a soft shadow.
inline constexpr const char* k2dVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aBorder;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vBorder;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
  vBorder = aBorder;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// RoundedBox gives the distance to the outline in pixels, negative inside. For half size (50, 20)
// and radius 10, the point (50, 0) gives q = (10, -10) and distance 0, so cover is 0.5; the corner
// (50, 20) gives 14.1 - 10 = 4.1 and is discarded. The radius is capped at the shorter half side,
// so a larger one yields a pill. A soft box is first shrunk by its softness, which makes the fade
// reach zero at the quad's own sides. The texture multiplies every quad, so an untextured one
// relies on a white texture being bound.
inline constexpr const char* k2dFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vShape;  // radius, border, softness, shade
flat in vec4 vBorder;
uniform sampler2D uTexture;
out vec4 oColor;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  if (vShape.x < 0.0) {
    oColor = base;
    return;
  }
  float soft = vShape.z;
  vec2 halfSize = max(vHalf - soft, vec2(0.5));
  float r = min(vShape.x, min(halfSize.x, halfSize.y));
  float d = RoundedBox(vLocal, halfSize, r);
  if (soft > 0.0) {
    float fade = 1.0 - smoothstep(-soft * 0.5, soft, d);
    oColor = vec4(base.rgb, base.a * fade * fade);
    return;
  }
  float cover = clamp(0.5 - d, 0.0, 1.0);
  if (cover <= 0.0) discard;
  // Light from above: brighter at the top, darker at the bottom, and a thin highlight under the top
  // edge.
  float up = clamp(vLocal.y / max(vHalf.y, 1.0), -1.0, 1.0);
  vec3 rgb = base.rgb * (1.0 + vShape.w * up * 0.5);
  float rim = smoothstep(vHalf.y - max(r * 0.6, 2.0), vHalf.y - 1.0, vLocal.y) * step(d, -1.0);
  rgb = mix(rgb, vec3(1.0), rim * vShape.w * 0.35);
  float border = vShape.y;
  if (border > 0.0) {
    float inBorder = clamp(d + border + 0.5, 0.0, 1.0);
    rgb = mix(rgb, vBorder.rgb, inBorder * vBorder.a);
    base.a = mix(base.a, max(base.a, vBorder.a), inBorder);
  }
  oColor = vec4(clamp(rgb, 0.0, 1.0), base.a * cover);
}
)";

}  // namespace cf::shaders
