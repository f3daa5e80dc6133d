// Darkens creases and the ground under things, judging by the depth of nearby pixels.
uniform sampler2D depth;
uniform vec4 lens;  // tangents of the half angles of view, near and far distance

in vec2 vUv;
out vec4 result;

const int Taps = 14;
const float Reach = 1.9;  // metres

vec3 ViewPoint(vec2 uv) {
    vec2 size = vec2(textureSize(depth, 0));
    vec2 pixel = clamp(floor(uv * size), vec2(0), size - 1.0);
    float z = lens.z * lens.w / (lens.w - texelFetch(depth, ivec2(pixel), 0).r * (lens.w - lens.z));
    return vec3(((pixel + 0.5) / size * 2.0 - 1.0) * lens.xy, 1) * z;
}

// The step to the neighbour that lies on the same surface.
vec3 Tangent(vec2 uv, vec3 centre, vec2 step) {
    vec3 ahead = ViewPoint(uv + step) - centre;
    vec3 behind = centre - ViewPoint(uv - step);
    return abs(ahead.z) < abs(behind.z) ? ahead : behind;
}

void main() {
    vec2 texel = 1.0 / vec2(textureSize(depth, 0));
    vec2 uv = clamp(vUv + texel * 0.25, texel * 2.0, 1.0 - texel * 2.0);
    vec3 centre = ViewPoint(uv);
    vec3 n = normalize(cross(Tangent(uv, centre, vec2(0, texel.y)), Tangent(uv, centre, vec2(texel.x, 0))));
    vec2 spread = min(Reach * 0.5 / centre.z, 0.05) / lens.xy;
    // Sixteen turns of the spiral tile the screen; the blur that follows averages exactly one tile.
    vec2 tile = mod(floor(gl_FragCoord.xy), 4.0);
    float turn = (tile.x * 4.0 + tile.y) / 16.0;
    float hidden = 0.0;
    for (int i = 0; i < Taps; ++i) {
        float angle = float(i) * 2.39996 + turn * 6.2832;
        vec3 offset = ViewPoint(uv + vec2(cos(angle), sin(angle)) * spread * (float(i) + 0.5 + turn) / float(Taps)) - centre;
        float range = length(offset) + 1e-3;
        hidden += max(dot(n, offset) / range - 0.15, 0.0) * clamp(2.0 - range / Reach * 1.2, 0.0, 1.0);
    }
    float nearness = clamp(1.5 - centre.z / 100.0, 0.0, 1.0);
    result = vec4(max(1.0 - hidden * nearness * 1.7 / float(Taps), 0.3));
}
