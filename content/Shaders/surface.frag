// Solid, sunlit surfaces. One STYLE_ name chooses the pattern painted on them.
#include "piece.glsl"

uniform sampler2DShadow shadowMap;
#ifdef STYLE_STRIPES
uniform float banding;  // 1 for stripes, 0 for ribs
#endif

#if defined(STYLE_TILES) || defined(STYLE_ROCK)
const int Kind = 0;  // terrain
#else
const int Kind = 1;  // a prop
#endif

float Sunlight(vec3 n) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 at = (worldToShadow * vec4(vWorld + n * toSun.w * (1.2 + 0.5 * float(SHADOW_TAPS)), 1)).xyz;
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

void Paint(vec3 n, inout vec3 albedo, inout vec3 glow) {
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
    Paint(n, albedo, glow);
    albedo = mix(vColor.rgb, albedo, Saturate((detailReach[Kind] - range) * detailReach.z));
    // Normals shorten only where they turn sharply, across a bevel: such edges are worn bright.
    albedo += (albedo * 0.5 + 0.03) * Saturate((0.97 - shortened) * 6.0);

    float wet = max(wetness[Kind] * Saturate(n.y + 0.5), waterPlane.x * Saturate((waterPlane.y - vWorld.y) * waterPlane.z));
    albedo *= 1.0 - 0.4 * wet;
    float gloss = mix(vFinish.x, 0.85, wet);
    float metal = vFinish.y;
    vec3 sun = sunColor.rgb * Saturate(dot(n, toSun.xyz)) * Sunlight(n);
    // Faces turned from the sun catch its bounce, which keeps shapes readable in the shade.
    vec3 ambient = mix(groundAmbient.rgb, skyAmbient.rgb, n.y * 0.5 + 0.5) * (1.0 - 0.22 * dot(n.xz, toSun.xz) + 0.1 * n.x);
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

    result = vec4(mix(FogColor(-toEye), light, Clearness(range, vWorld.y)), 1.0 - vEmission.w) * vColor.a;
}
