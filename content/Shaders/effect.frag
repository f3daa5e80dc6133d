// Things that shine by themselves: flashes, smoke, beams, shields and ground marks. The result is premultiplied.
#include "piece.glsl"

#ifdef STYLE_PICTURE
uniform sampler2D picture;
#endif

#ifdef STYLE_SHIELD
// The spots where shields were hit; the layout matches DrawSet::ShieldSpots. A piece names its shield's in vDetail.x.
const int SpotsPerShield = 10;
const int SpottedShields = 32;
layout(std140) uniform ShieldSpots {
    vec4 spots[SpottedShields * (SpotsPerShield + 1)];  // position, radius in metres; then the scale of the spots
};

// How much a hit lights the shield here: a bright rim where its ripple has come to, and a glow within that fades
// towards the rim. A spot that has shrunk to almost nothing is gone.
float Hits(int shield) {
    int first = shield * (SpotsPerShield + 1);
    float scale = max(spots[first + SpotsPerShield].x, 1e-3);
    float rim = 0.3 * scale;
    float lit = 0.0;
    for (int i = 0; i < SpotsPerShield; ++i) {
        vec4 spot = spots[first + i];
        float reach = spot.w;
        float away = distance(vWorld, spot.xyz);
        float edge = Saturate(1.0 - abs(away - reach) / rim);
        float inside = Saturate(1.0 - away / max(reach, 1e-3));
        lit = max(lit, (edge * edge * 0.9 + inside * inside * 0.3) * step(0.2 * scale, reach));
    }
    return lit;
}
#endif

vec4 Shade(vec3 toEye) {
    vec4 color = vec4(vColor.rgb + vEmission.rgb, vColor.a);
    vec2 centred = vUv * 2.0 - 1.0;
    float radius = length(centred);
#if defined(STYLE_GLOW)
    float falloff = Saturate(1.0 - radius);
    color.a *= falloff * falloff;
    color.rgb += vec3(dot(color.rgb, vec3(0.3))) * falloff * falloff * falloff;
#elif defined(STYLE_STAR)
    vec2 arms = abs(centred);
    float falloff = Saturate(1.0 - radius);
    color.a *= Saturate(falloff * falloff * falloff + falloff * 0.012 / (arms.x * arms.y + 0.012) * falloff);
    color.rgb += vec3(dot(color.rgb, vec3(0.4))) * falloff * falloff * falloff;
#elif defined(STYLE_SMOKE)
    vec2 at = centred * 1.7 + vDetail.x * 61.0;
    float billow = Noise(at) * 0.65 + Noise(at * 2.4) * 0.35;
    float body = Saturate((1.0 - radius) * 2.2 - billow * 1.1);
    color.a *= body * body * (3.0 - 2.0 * body);
    color.rgb *= 0.65 + 0.6 * billow * body + 0.2 * body;
#elif defined(STYLE_BEAM)
    // A segment of a ribbon: vColor at its start, vDetail at its end, vFinish.xy the wobble and its speed.
    color = mix(vColor, vDetail, vUv.y);
    float wobble = sin(dot(vWorld, vec3(1.9, 1.3, 1.7)) + eye.w * vFinish.y * 40.0) * min(vFinish.x, 0.5);
    float across = Saturate(1.0 - abs(centred.x + wobble) / (1.0 - abs(wobble)));
    color.a *= across * across * (3.0 - 2.0 * across);
    color.rgb += vEmission.rgb * (1.0 + across * across);
#elif defined(STYLE_RING)
    // vDetail: thickness, inside fill, width of the soft outline, radius of the central spot.
    float pixel = fwidth(radius) + 1e-4;
    float outer = 1.0 - vDetail.z;
    float inside = Saturate((outer - radius) / pixel + 0.5);
    float band = inside * Saturate((radius - outer + vDetail.x) / pixel + 0.5);
    float halo = (1.0 - inside) * Saturate((1.0 - radius) / max(vDetail.z, 1e-4));
    float spot = Saturate((vDetail.w - radius) / pixel);
    color.a *= max(max(band, spot), inside * vDetail.y * (0.35 + 0.65 * radius * radius) + halo * halo * 0.4);
#elif defined(STYLE_SHIELD)
    float grazing = 1.0 - abs(dot(normalize(vNormal), toEye));
    vec2 at = vUv * vec2(1.0, 1.1547);
    vec2 first = abs(mod(at, vec2(1, 1.732)) - vec2(0.5, 0.866));
    vec2 second = abs(mod(at + vec2(0.5, 0.866), vec2(1, 1.732)) - vec2(0.5, 0.866));
    vec2 cell = dot(first, first) < dot(second, second) ? first : second;
    float wire = Line(0.5 - max(cell.x, dot(cell, vec2(0.5, 0.866))), 0.03, fwidth(at.y) + fwidth(at.x) * 0.5 + 1e-4);
    float sweep = 0.5 + 0.5 * sin(vWorld.y * 1.3 - eye.w * 2.5);
    color.a *= Saturate(0.07 + grazing * grazing * grazing + wire * (0.08 + 0.3 * sweep * sweep));
    int shield = int(vDetail.x + 0.5) - 1;
    if (shield >= 0) {
        float hit = Hits(shield);
        // White-hot where it was struck, in the shield's own colour round that.
        color.a += hit * (0.7 + 0.3 * wire) * vColor.a;
        color.rgb += (vEmission.rgb * 0.8 + vec3(0.5)) * hit;
    }
#elif defined(STYLE_COLUMN)
    float facing = abs(dot(normalize(vNormal), toEye));
    float fade = Saturate(1.0 - vUv.y);
    color.a *= fade * fade * (0.25 + 0.75 * facing * facing) * step(abs(vNormal.y), 0.9);
#elif defined(STYLE_PICTURE)
    vec4 texel = texture(picture, vUv);
    color *= vec4(texel.rgb * texel.rgb, texel.a);
#endif
    return color;
}

void main() {
    float burning = Dissolve();
    vec3 toEye = eye.xyz - vWorld;
    float range = length(toEye);
    vec4 color = Shade(toEye / range);
    color.rgb *= 1.0 + 3.0 * burning;
    float additive = vEmission.w;
    vec3 haze = FogColor(-toEye / range) * (1.0 - additive);
    result = vec4(mix(haze, color.rgb, Clearness(range, vWorld.y)), 1.0 - additive) * Saturate(color.a);
}
