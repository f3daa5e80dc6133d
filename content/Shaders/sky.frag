// A gradient from haze to zenith, with the sun, a layer of drifting cloud and stars.
#include "frame.glsl"

in vec2 vUv;
out vec4 result;

void main() {
    vec4 far = inverseViewProjection * vec4(vUv * 2.0 - 1.0, 1, 1);
    vec3 direction = normalize(far.xyz / far.w - eye.xyz);
    float up = max(direction.y, 0.0);
    float low = 1.0 - up;
    low *= low;
    vec3 sky = mix(zenith.rgb, horizon.rgb, low * low);

    float sunward = Saturate(dot(direction, toSun.xyz));
    float halo = sunward / (60.0 - 59.0 * sunward);
    sky += sunColor.rgb * (halo * 0.4 + Saturate((sunward - 0.9993) * 6000.0) * 5.0);

    vec2 dome = direction.xz / (up + 1.0) * 170.0;
    sky += horizon.w * up * step(0.985, Hash(floor(dome))) * Saturate(1.0 - length(fract(dome) - 0.5) * 3.5);

    vec2 at = direction.xz / (up + 0.14) * vec2(1.1, 2.0) + eye.w * 0.012;
    float billow = Noise(at) * 0.6 + Noise(at * 2.6) * 0.28;
    billow += Noise(at * 6.7) * 0.12;
    float cloud = Saturate((billow - 0.85 + zenith.w * 0.75) * 4.5) * step(0.001, zenith.w);
    vec3 lining = horizon.rgb * 0.8 + sunColor.rgb * (0.42 + 0.6 * halo);
    sky = mix(sky, mix(lining, lining * 0.66 + zenith.rgb * 0.35, cloud * cloud), cloud * 0.85 * Saturate(up * 7.0));

    float haze = Saturate(1.0 - up * 6.0);
    result = vec4(mix(sky, FogColor(direction), haze * haze), 1);
}
