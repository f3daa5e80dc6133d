// Solid, sunlit surfaces. One STYLE_ name chooses the pattern painted on them.
#include "piece.glsl"

uniform sampler2DShadow shadowMap;
#ifdef SHADOW_FROM_VERTICES
in vec3 vShadow;
in vec3 vShadowOffset;
#endif
#ifdef STYLE_STRIPES
uniform float banding;  // 1 for stripes, 0 for ribs
#endif

#if defined(STYLE_TILES) || defined(STYLE_ROCK)
const int Kind = 0;  // terrain
#else
const int Kind = 1;  // a prop
#endif

// What the scene's settings paint over the surfaces. Each texture's colour is in display light, roughly squared.
// Only the maps that the scene turns on are read.
#ifdef PROPS_MAP_0
uniform sampler2D propsMap0;
uniform sampler2D propsRelief0;
#endif
#ifdef PROPS_MAP_1
uniform sampler2D propsMap1;
uniform sampler2D propsRelief1;
#endif
#ifdef PROPS_MAP_2
uniform sampler2D propsMap2;
uniform sampler2D propsRelief2;
#endif
#ifdef TERRAIN_MAP
uniform sampler2D terrainPaint;
#ifdef MAP_RELIEF
uniform sampler2D terrainRelief;
#endif
#endif
#ifdef MATERIAL_TABLE
flat in vec2 vMaterialWeights;  // what the material table gives the piece's material: props' maps, then terrain's
#endif
#ifdef DITHER
uniform sampler2D ditherNoise;
#endif
#if defined(RIPPLES) || defined(SHOWS_FLOW)
uniform sampler2D rippleMap;  // slopes around a half
uniform sampler2D flowMap;    // directions around a half
#endif
#ifdef CAUSTICS
uniform sampler2D causticsMap;
#endif

// A share from 0 to 1 that changes from pixel to pixel, which breaks up the edges of fades.
float Dither() {
#ifdef DITHER
    return texture(ditherNoise, gl_FragCoord.xy * noise.x / vec2(textureSize(ditherNoise, 0)) + noise.y).r;
#else
    return 0.5;
#endif
}

#if defined(PROPS_MAPS) || defined(TERRAIN_MAP)
// How much of a map covers the surface, where `depth` says how far it lies in a hollow, from 0 to 1.
float Cover(vec4 params, float mask, float depth, float dither) {
    mask *= params.w;
    float hollows = mask * Saturate((depth + params.x - 1.0) * 6.0);
    float cover = params.x <= 1.0 ? hollows : mix(mask, 1.0, Saturate(params.x - 2.0));
    cover = Saturate(cover + (dither - 0.5) * cover * (1.0 - cover) * 0.6);
    return params.x < 0.0 ? 0.0 : cover;
}

// Lays a map over the surface, in metres of the plane that it faces most; the map repeats every 2,500 / tile metres.
float Lay(sampler2D map, vec4 params, vec2 metres, float depth, float weight, float dither, inout vec3 albedo,
          inout float gloss) {
    vec4 texel = texture(map, metres * params.y / 2500.0);
    float cover = Cover(params, texel.a, depth, dither) * weight;
    albedo = mix(albedo, texel.rgb * texel.rgb, cover);
    gloss = mix(gloss, params.z, cover);
    return cover;
}

#ifdef MAP_RELIEF
vec2 Slope(sampler2D relief, vec4 params, vec2 metres, float cover) {
    return (texture(relief, metres * params.y / 2500.0).rg * 2.0 - 1.0) * cover;
}
#endif

// Turns the normal by the maps' relief. `across` and `along` span the plane of the maps.
void Paint(inout vec3 n, inout vec3 albedo, inout float gloss, float dither) {
    vec3 facing = abs(n);
    vec3 across = facing.y > 0.7 ? vec3(1, 0, 0) : facing.x > facing.z ? vec3(0, 0, 1) : vec3(1, 0, 0);
    vec3 along = facing.y > 0.7 ? vec3(0, 0, 1) : vec3(0, 1, 0);
    vec2 metres = vec2(dot(vWorld, across), dot(vWorld, along));
    vec2 slope = vec2(0);
#ifdef MATERIAL_TABLE
    vec4 weights = vec4(vMaterialWeights, 0, 0);
#else
    vec4 weights = vec4(step(0.5, max(-vEmission.w, 0.0)));
#endif
#ifdef PROPS_MAPS
    // Props are the more shut in the lower they lie and the more they face down.
    float depth = Saturate(0.5 - 0.5 * n.y + 0.4 * (1.0 - Saturate(vWorld.y * 0.12)));
#ifdef PROPS_MAP_0
    float cover0 = Lay(propsMap0, propsMaps[0], metres, depth, weights.r, dither, albedo, gloss);
#ifdef MAP_RELIEF
    slope += Slope(propsRelief0, propsMaps[0], metres, cover0);
#endif
#endif
#ifdef PROPS_MAP_1
    float cover1 = Lay(propsMap1, propsMaps[1], metres, depth, weights.r, dither, albedo, gloss);
#ifdef MAP_RELIEF
    slope += Slope(propsRelief1, propsMaps[1], metres, cover1);
#endif
#endif
#ifdef PROPS_MAP_2
    float cover2 = Lay(propsMap2, propsMaps[2], metres, depth, weights.r, dither, albedo, gloss);
#ifdef MAP_RELIEF
    slope += Slope(propsRelief2, propsMaps[2], metres, cover2);
#endif
#endif
#endif
#ifdef TERRAIN_MAP
#ifdef MAP_RELIEF
    vec3 relief = texture(terrainRelief, metres * terrainMap.y / 2500.0).rgb;
    float depth = 1.0 - relief.b;
#else
    float depth = 1.0 - Noise(metres * 0.2);
#endif
    float cover = Lay(terrainPaint, terrainMap, metres, depth, weights.g, dither, albedo, gloss);
#ifdef MAP_RELIEF
    slope += (relief.rg * 2.0 - 1.0) * cover;
#endif
#endif
    n = normalize(n - (across * slope.x + along * slope.y) * 0.5);
}
#endif

#if defined(RIPPLES) || defined(SHOWS_FLOW)
// The flow map's direction, a unit at most; it repeats every 64 m.
vec2 Flow() {
    return texture(flowMap, vWorld.xz / 64.0).rg * 2.0 - 1.0;
}

// The slopes of the ripples of water that runs along the flow: two phases of the ripples, each pulled along and
// restarted in turn where the other is strongest, so that no restart shows.
vec2 RippleSlope() {
    vec2 flow = Flow();
    vec2 at = vWorld.xz * ripples.y / 50.0;
    float time = eye.w * ripples.w;
    float first = fract(time);
    float second = fract(time + 0.5);
    vec2 jump = vec2(ripples.z, ripples.z * 0.6);
    vec2 a = at - flow * first + (time - first) * jump;
    vec2 b = at - flow * second + (time - second) * jump + 0.5;
    float weight = 1.0 - abs(1.0 - 2.0 * first);
    vec2 slope = (texture(rippleMap, a).rg * 2.0 - 1.0) * weight + (texture(rippleMap, b).rg * 2.0 - 1.0) * (1.0 - weight);
    return slope * ripples.x;
}
#endif

#ifdef CAUSTICS
// The light that waves focus on what lies under the water, fading with the depth. It drifts, and sways with the
// depth, so that the net seems to move.
float Caustics() {
    float depth = caustics.z - vWorld.y;
    vec2 at = (worldToCaustics * vec4(vWorld, 1.0)).xy;
    float time = eye.w * 0.5;
    vec2 sway = vec2(sin(time + at.y * 2.0), cos(time * 0.8 + at.x * 2.0)) * 0.04;
    float light = texture(causticsMap, at + sway + vec2(eye.w * 0.02, eye.w * 0.013)).r;
    // Not on the water itself, nor what pierces it.
    return caustics.x * light * Saturate(1.0 - depth * caustics.y) * smoothstep(0.0, 0.3, depth);
}
#endif

// `shortened` is the length of the normal as it came from the corners.
float Sunlight(vec3 n, float shortened) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
#ifdef SHADOW_FROM_VERTICES
    vec3 at = vShadow + vShadowOffset / shortened;
#else
    vec3 at = (worldToShadow * vec4(vWorld + n * toSun.w * (1.2 + 0.5 * float(SHADOW_TAPS)), 1)).xyz;
#endif
    float lit = 0.0;
    for (int y = 0; y < SHADOW_TAPS; ++y) {
        for (int x = 0; x < SHADOW_TAPS; ++x) {
            vec2 offset = (vec2(x, y) - 0.5 * float(SHADOW_TAPS - 1)) * groundAmbient.w;
            lit += textureLod(shadowMap, vec3(at.xy + offset, at.z), 0.0);
        }
    }
    vec2 fromCentre = abs(at.xy - 0.5);
    float inside = Saturate((0.5 - max(fromCentre.x, fromCentre.y)) * 16.0);
    return mix(1.0, lit / float(SHADOW_TAPS * SHADOW_TAPS), inside * sunColor.w);
#endif
}

void PaintPattern(vec3 n, inout vec3 albedo, inout vec3 glow) {
#if defined(STYLE_TILES)
    vec2 at = vWorld.xz / vFinish.z;
    float pixel = max(fwidth(vWorld.x), fwidth(vWorld.z)) + 1e-4;
    vec2 toEdge = (0.5 - abs(fract(at) - 0.5)) * vFinish.z;
    float edge = min(toEdge.x, toEdge.y);
    float shade = Hash(floor(at));
    vec3 tile = albedo * (0.86 + 0.28 * shade) * (0.8 + 0.4 * Noise(vWorld.xz * 0.09));
    tile *= 1.0 + 0.16 * Line(abs(edge - 0.11), 0.05, pixel);
    float marks = max(Line(edge, 0.035, pixel), 0.5 * Line(length(toEdge - 0.36), 0.06, pixel));
    albedo = mix(albedo, mix(tile, vDetail.rgb, marks * vDetail.a), step(0.3, n.y));
#elif defined(STYLE_PANELS)
    vec2 metres = vUv * vFace.xy;
    float pixel = max(fwidth(metres.x), fwidth(metres.y)) + 1e-4;
    vec2 toEdge = (0.5 - abs(fract(vUv) - 0.5)) * vFace.xy;
    float edge = min(toEdge.x, toEdge.y);
    float unit = vFinish.z * 0.01;
    albedo *= 0.93 + 0.14 * Hash(floor(vUv) + vFace.xy * 17.0);
    albedo *= mix(0.7 + 0.3 * Saturate(metres.y * 0.4), 1.0, Saturate(abs(n.y) * 2.0));
    float marks = max(Line(edge, unit, pixel), 0.8 * Line(length(toEdge - 8.0 * unit), 1.8 * unit, pixel));
    albedo = mix(albedo, vDetail.rgb, marks * vDetail.a);
#elif defined(STYLE_STRIPES)
    // Stripes run across the face and ribs along it; the value is picked, not blended, as the one not taken may be
    // undefined.
    float along = banding > 0.5 ? dot(vUv, vFace.xy) / vFinish.z : vUv.x;
    float band = Saturate((abs(fract(along) - 0.5) - 0.25) / (fwidth(along) + 0.02) + 0.5);
    albedo = mix(albedo, vDetail.rgb, mix(band, 0.5, Saturate(fwidth(along) * 1.5)) * vDetail.a);
#elif defined(STYLE_WINDOWS)
    vec2 fromCentre = abs(fract(vUv) - 0.5);
    vec2 inside = clamp((vec2(0.4, 0.17) - fromCentre) / (fwidth(vUv) + 1e-4) + 0.5, 0.0, 1.0);
    float pane = inside.x * inside.y * step(abs(n.y), 0.5);
    albedo = mix(albedo, vDetail.rgb, pane * vDetail.a);
    glow *= pane * step(0.68, Hash(floor(vUv) + vFace.xy * 31.0));
#elif defined(STYLE_ROCK)
    vec2 at = vWorld.xz / vFinish.z;
    float drift = Noise(at);
    float strata = Noise(vec2(vWorld.y * 4.0 / vFinish.z + drift * 1.2, at.x + at.y) * vec2(2.0, 0.3));
    float grain = mix(smoothstep(0.35, 0.65, strata), drift, Saturate(n.y * n.y));
    albedo = mix(albedo, vDetail.rgb, grain * vDetail.a);
#endif
}

vec3 PointLights(vec3 n) {
    vec3 sum = vec3(0);
    // On a software renderer even an empty loop adds half to the cost of this stage.
#ifdef POINT_LIGHTS
    for (int i = 0; i < int(skyAmbient.w); ++i) {
        vec3 toLight = pointPositions[i].xyz - vWorld;
        float squared = dot(toLight, toLight) + 1e-4;
        float reach = Saturate(1.0 - squared * pointPositions[i].w);
        sum += pointColors[i].rgb * reach * reach * reach * Saturate(dot(n, toLight) * inversesqrt(squared) * 0.85 + 0.15);
    }
#endif
    return sum;
}

void main() {
    float burning = Dissolve();
    float shortened = length(vNormal);
    vec3 n = vNormal / shortened;
    vec3 toEye = eye.xyz - vWorld;
    float range = length(toEye);
    toEye /= range;

    vec3 albedo = vColor.rgb;
    vec3 glow = vEmission.rgb;
    PaintPattern(n, albedo, glow);
    float dither = Dither();
    albedo = mix(vColor.rgb, albedo, Saturate((detailReach[Kind] - range) * detailReach.z + (dither - 0.5) * 0.4));
    // Normals shorten only where they turn sharply, across a bevel: such edges are worn bright.
    albedo += (albedo * 0.5 + 0.03) * Saturate((0.97 - shortened) * 6.0);
    float gloss = vFinish.x;
#if defined(PROPS_MAPS) || defined(TERRAIN_MAP)
    Paint(n, albedo, gloss, dither);
#endif

#ifdef WET
    float wet = max(wetness[Kind] * Saturate(n.y + 0.5), waterPlane.x * Saturate((waterPlane.y - vWorld.y) * waterPlane.z));
#else
    const float wet = 0.0;
#endif
    albedo *= 1.0 - 0.4 * wet;
    gloss = mix(gloss, 0.85, wet);
#ifdef RIPPLES
    // Water runs over what lies flat, and shows the most on smooth ground.
    vec2 ripple = RippleSlope() * wet * Saturate(n.y * 2.0 - 1.0) * Saturate(vFinish.x * 4.0);
    n = normalize(n - vec3(ripple.x, 0.0, ripple.y));
#endif
#ifdef SHOWS_FLOW
    albedo = vec3(Flow() * 0.5 + 0.5, 0.0);
#endif
    float metal = vFinish.y;
    vec3 sun = sunColor.rgb * Saturate(dot(n, toSun.xyz)) * Sunlight(n, shortened);
    // Faces turned from the sun catch its bounce, which keeps shapes readable in the shade. Where the scene's light is
    // one band of harmonics, those facing the sun's side take more of it.
    vec3 ambient = mix(groundAmbient.rgb, skyAmbient.rgb, n.y * 0.5 + 0.5) * (1.0 - 0.22 * dot(n.xz, toSun.xz) + 0.1 * n.x);
#ifdef MONO_SH
    ambient *= 1.0 + lighting.x * 0.3 * dot(n, toSun.xyz);
#endif
    vec3 light = albedo * (1.0 - 0.5 * metal) * (sun + ambient + PointLights(n));

    float facing = dot(n, toEye);
    float grazing = 1.0 - Saturate(facing);
    grazing *= grazing * grazing;
    vec3 tint = mix(vec3(0.05), albedo, metal);
    float sharpness = 8.0 + 160.0 * gloss * gloss;
    float aligned = Saturate(dot(n, normalize(toEye + toSun.xyz)));
    float highlight = aligned / (sharpness - sharpness * aligned + aligned);
    light += sun * tint * highlight * highlight * sharpness * 0.22 * gloss;
    vec3 mirrored = mix(groundAmbient.rgb, horizon.rgb + skyAmbient.rgb * 0.5, Saturate((2.0 * facing * n.y - toEye.y) * 2.5 + 0.5));
    light += mirrored * (tint + grazing * 0.3) * gloss;
    light += (skyAmbient.rgb + albedo * 0.5) * grazing * vFinish.w;
    light += glow + vec3(0.6, 2.4, 4.0) * burning;
#ifdef CAUSTICS
    light += albedo * sunColor.rgb * Caustics();
#endif

    result = vec4(mix(FogColor(-toEye), light, Clearness(range, vWorld.y)), 1.0 - max(vEmission.w, 0.0)) * vColor.a;
}
