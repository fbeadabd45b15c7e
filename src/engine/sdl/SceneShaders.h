/*
 * Holds the shader text for three passes that depend on each other: a depth pass from the light, a
 * lit pass that samples its result through u_shadowMap, and a sky. The depth and lit vertex stages
 * must be given the same u_lightViewProjection, or shadows drift away from their casters. The lit
 * vertex stage moves each instance to world space and hands its colours and parameters on; the
 * fragment stage shades by look, then applies fog and lastly the wash. The sky takes its corners
 * from gl_VertexID 0, 1 and 2, giving (-1,-1), (3,-1) and (-1,3), so it reads no vertex
 * attributes.
 */
#pragma once

// GLSL bodies of the scene renderer, in the subset GLSL 3.30 core and GLSL ES 3.00 share
// (ShaderProgram prefixes the version line).
namespace sw::scene_shaders {

// Per-instance inputs follow the mesh's own (0-3): model matrix, normal matrix, material
// colour, wash, and (look, receives shadows, unused, unused).
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in mat4 i_model;
layout(location = 8) in mat3 i_normal;
layout(location = 11) in vec4 i_colour;
layout(location = 12) in vec4 i_addColour;
layout(location = 13) in vec4 i_params;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform float u_normalOffset;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_colour;
out vec4 v_addColour;
out vec4 v_shadow;
out vec2 v_uv;
flat out vec4 v_params;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = i_normal * a_normal;
    v_colour = a_colour * i_colour;
    v_addColour = i_addColour;
    v_params = i_params;
    v_uv = a_uv;
    // Looked up a little off the surface, so a face does not shadow itself.
    v_shadow = u_lightViewProjection * vec4(world.xyz + normalize(v_normal) * u_normalOffset, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

// Looks, as SurfaceLook counts them: 0 lit, 1 unlit, 2 water, 3 magma, 4 soft-lit, 5 tiles
// with bright edges, 6 warning stripes. Params: look, receives shadows, glossiness, metallic.
// Built once per group of looks with LOOKS defined to the group's mask (a bit per look,
// kLooksDefine), so a program holds only its looks' code: a software rasteriser runs every
// side of a branch on a varying, and each fragment would pay for water, magma and the shadow
// taps alike. Each program costs the driver about a megabyte, so looks that shade alike
// share one.
inline constexpr const char* kLooksDefine = "#define LOOKS ";
// LOOKS must be defined ahead of this text: a mask of 4 makes only Has(2) true. Looks 1, 2 and 3
// skip lighting but still get fog and wash. Shadow() averages nine taps and returns 1.0, fully
// lit, outside the map; taps summing to 3 give 0.333, which a strength of 0.75 turns into a light
// factor of 0.5. That factor scales diffuse and highlight, not ambient or rim. Gloss 0.5 gives
// exponent 51 and highlight gain 3.5. Fog distance ignores height, and the wash is mixed in after
// it, so a wash alpha of 1 hides fog too.
inline constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_colour;
in vec4 v_addColour;
in vec4 v_shadow;
in vec2 v_uv;
flat in vec4 v_params;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform float u_shadowStrength;
uniform vec3 u_toLight;
uniform vec3 u_light;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_eye;
uniform vec3 u_fogColour;
uniform vec2 u_fog;
uniform float u_time;
uniform float u_specular;
uniform float u_rim;
uniform sampler2D u_mainTex;
uniform float u_textured;
out vec4 o_colour;

// Whether this program shades look n (folded away when it does not).
bool Has(int n) {
    return ((LOOKS >> n) & 1) != 0;
}

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Shadow() {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, p.z));
    return sum / 9.0;
}

vec3 Water(vec3 base) {
    vec2 p = v_world.xz;
    float t = u_time;
    float w = sin(p.x * 0.21 + p.y * 0.13 + t * 1.1) + sin(p.x * -0.17 + p.y * 0.29 - t * 0.8)
            + 0.6 * sin(p.x * 0.53 - p.y * 0.41 + t * 1.7);
    float n = Noise(p * 0.12 + vec2(t * 0.15, t * 0.07));
    vec3 c = mix(base * 0.82, base * 1.12 + vec3(0.02, 0.05, 0.06), clamp(w * 0.22 + 0.5, 0.0, 1.0));
    float crest = smoothstep(0.72, 0.9, n + w * 0.08);
    return mix(c, vec3(0.93, 0.98, 1.0), crest * 0.55);
}

vec3 Magma(vec3 base) {
    vec2 p = v_world.xz * 0.09;
    float t = u_time * 0.25;
    float n = Noise(p + vec2(t, -t * 0.6)) * 0.6 + Noise(p * 2.7 - vec2(t * 1.3, t)) * 0.4;
    float vein = 1.0 - abs(n * 2.0 - 1.0);
    vec3 crust = base * 0.45;
    vec3 glow = mix(base, vec3(1.0, 0.82, 0.25), smoothstep(0.75, 0.98, vein));
    return mix(crust, glow, smoothstep(0.45, 0.8, vein));
}

// Tiles of two tones on top, a bright rim along the edges of each face, darker sides.
vec3 Tiles(vec3 base, vec3 n) {
    vec2 cell = floor(v_world.xz / 2.5);
    float checker = mod(cell.x + cell.y, 2.0);
    vec3 c = base * (0.97 + 0.045 * checker);
    vec2 e = min(v_uv, 1.0 - v_uv);
    float edge = 1.0 - smoothstep(0.0, 0.035, min(e.x, e.y));
    if (n.y < 0.5) {
        c = base * 0.78;
        edge = 1.0 - smoothstep(0.0, 0.12, e.y);
    }
    return mix(c, vec3(1.0, 0.97, 0.9), edge * 0.7);
}

vec3 Stripes(vec3 base) {
    float s = fract((v_world.x + v_world.y + v_world.z) * 1.6);
    return mix(base, vec3(0.12, 0.1, 0.1), step(0.5, s));
}

void main() {
    vec3 albedo = v_colour.rgb;
    float alpha = v_colour.a;
    // A sprite in the main texture is straight-alpha RGBA: cut out where it is clear.
    if (u_textured > 0.5) {
        vec4 t = texture(u_mainTex, v_uv);
        if (t.a < 0.05) discard;
        albedo *= t.rgb;
        alpha *= t.a;
    }
    int look = int(v_params.x + 0.5);
    vec3 colour = albedo;
    if (Has(2) && look == 2) {
        colour = Water(albedo);
    } else if (Has(3) && look == 3) {
        colour = Magma(albedo);
    } else if ((Has(0) || Has(4) || Has(5) || Has(6)) && look != 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float shadow = v_params.y > 0.5 ? mix(1.0, Shadow(), u_shadowStrength) : 1.0;
        float ndl = dot(n, u_toLight);
        vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
        if (Has(5) && look == 5) albedo = Tiles(albedo, n);
        if (Has(6) && look == 6) albedo = Stripes(albedo);
        if (Has(4) && look == 4) {
            colour = albedo * (ambient + u_light * (0.55 + 0.45 * max(ndl, 0.0)));
        } else {
            vec3 toEye = normalize(u_eye - v_world);
            float diffuse = max(ndl, 0.0) * shadow;
            float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * u_rim;
            vec3 h = normalize(u_toLight + toEye);
            float gloss = v_params.z;
            float metal = v_params.w;
            float spec = pow(max(dot(n, h), 0.0), mix(12.0, 90.0, gloss)) * u_specular *
                         (1.0 + 5.0 * gloss) * shadow;
            vec3 specColour = mix(vec3(1.0), albedo, metal);
            colour = albedo * (ambient + u_light * diffuse) * (1.0 - 0.35 * metal)
                   + specColour * spec + vec3(rim);
        }
    }
    float d = length(v_world.xz - u_eye.xz);
    colour = mix(colour, u_fogColour, smoothstep(u_fog.x, u_fog.y, d));
    o_colour = vec4(mix(colour, v_addColour.rgb, clamp(v_addColour.a, 0.0, 1.0)), alpha);
}
)";

// Locations 0 and 4 match kLitVertex, so the same mesh and instance buffers can feed both passes;
// moving one means moving the other. The matrix takes locations 4 to 7, one column each. Positions
// go in without the normal offset: only the lit pass shifts its lookup point, and that difference
// is what keeps a surface from shadowing itself. Normals and colours have no effect on depth, so
// they are not declared.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
uniform mat4 u_lightViewProjection;
void main() {
    gl_Position = u_lightViewProjection * (i_model * vec4(a_position, 1.0));
}
)";

// The pass is after the depth that rasterising gl_Position produces, so the constant colour
// carries no information and is dropped when the target has no colour buffer. No texture is
// sampled and nothing is discarded here, so a textured mesh writes depth for its whole geometry,
// including parts the lit pass cuts out.
inline constexpr const char* kDepthFragment = R"(
out vec4 o_colour;
void main() {
    o_colour = vec4(1.0);
}
)";

// One triangle over the screen at the far plane; the view ray picks the gradient.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = u_inverseViewProjection * vec4(p, -1.0, 1.0);
    v_ray = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray arrives interpolated and not of unit length, so it is normalised before its height and
// angle to the light are used. Everything below the horizon clamps to the plain horizon colour.
// The exponent 0.6 brings the zenith colour down early: a height of 0.5 is already about 0.66 of
// the way there. The sun adds a tight disc and a wide halo: looking straight at it adds 0.58 of
// the warm tint, while at a dot product of 0.9 the disc is almost gone and the halo adds about
// 0.04. u_toLight must be of unit length for these figures to hold.
inline constexpr const char* kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_toLight;
out vec4 o_colour;
void main() {
    vec3 d = normalize(v_ray);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(u_horizon, u_zenith, pow(up, 0.6));
    float sun = max(dot(d, u_toLight), 0.0);
    c += vec3(1.0, 0.95, 0.8) * (pow(sun, 64.0) * 0.5 + pow(sun, 6.0) * 0.08);
    o_colour = vec4(c, 1.0);
}
)";

}  // namespace sw::scene_shaders
