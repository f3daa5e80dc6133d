// Shrinks the picture, keeping only the light above a threshold.
uniform sampler2D source;
uniform vec4 texel;
uniform float threshold;

in vec2 vUv;
out vec4 result;

vec3 Bright(vec2 offset) {
    vec3 color = min(textureLod(source, vUv + offset * texel.xy, 0.0).rgb, 12.0);
    float peak = max(color.r, max(color.g, color.b));
    return color * max(peak - threshold, 0.0) / max(peak, 1e-4);
}

void main() {
    result = vec4((Bright(vec2(-1, -1)) + Bright(vec2(1, -1)) + Bright(vec2(-1, 1)) + Bright(vec2(1, 1))) * 0.25, 1);
}
