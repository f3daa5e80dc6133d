// Turns scene light into display colour: bloom, exposure, a film-like shoulder and a light vignette.
uniform sampler2D scene;
#ifdef GLOWS
uniform sampler2D bloom;
#endif
uniform vec4 grade;  // exposure, bloom strength, vignette, saturation
#ifdef OUTLINE
#include "outline.glsl"
#endif

in vec2 vUv;
out vec4 result;

vec4 Shoulder(vec4 light) {
    return min(light * (2.51 * light + 0.07) / (light * (2.43 * light + 0.59) + 0.14), 1.0);
}

void main() {
#ifdef SCALED
    // Drawn straight into a larger target, it takes the scene filtered.
    vec4 texel = textureLod(scene, vUv, 0.0);
#else
    vec4 texel = texelFetch(scene, ivec2(gl_FragCoord.xy), 0);
#endif
    vec2 centred = vUv - 0.5;
    vec3 color = max(texel.rgb, 0.0);
#ifdef GLOWS
    // On a clear background the glow dies out before the picture's edge, which would show otherwise.
    float inside = max(1.0 - 4.0 * dot(centred, centred), 0.0);
    float glow = grade.y * mix(inside * inside, 1.0, clamp(texel.a, 0.0, 1.0));
    color += textureLod(bloom, vUv, 0.0).rgb * glow;
#endif
    color = color * grade.x * 0.56;
    color *= 1.0 - grade.z * dot(centred, centred) * 2.0;
    color = max(mix(vec3(dot(color, vec3(0.3, 0.59, 0.11))), color, grade.w), 0.0);
    // Each channel on its own would bleach orange to yellow and red to pink; scaling by the peak alone keeps the hue but
    // never burns to white. The picture takes some of each.
    float peak = max(max(color.r, color.g), max(color.b, 1e-4));
    vec4 shouldered = Shoulder(vec4(color, peak));
    color = mix(shouldered.rgb, color / peak * shouldered.a, 0.55 / (1.0 + peak * peak * 0.02));
    // Two square roots come within a level of the display's gamma curve, and cost far less than a power.
    vec3 root = sqrt(color);
    color = root * 0.8 + sqrt(root) * 0.2;
    float dither = fract(dot(gl_FragCoord.xy, vec2(0.7549, 0.5698))) - 0.5;
    result = vec4(color + dither / 255.0, texel.a);
#ifdef OUTLINE
    // Painted over the toned picture as the outline's own pass would paint it after the tone, which would have the
    // driver finish the tone before that pass could read the outline's masks.
    vec4 rim = OutlineRim(vUv);
    result = rim + clamp(result, 0.0, 1.0) * (1.0 - rim.a);
#endif
}
