// Blurs the occlusion picture; blending multiplies the scene by it.
uniform sampler2D source;
uniform vec4 texel;

in vec2 vUv;
out vec4 result;

float Tap(vec2 offset) {
    return textureLod(source, vUv + offset * texel.xy, 0.0).r;
}

void main() {
    result = vec4(vec3(Tap(vec2(-1, -1)) + Tap(vec2(1, -1)) + Tap(vec2(-1, 1)) + Tap(vec2(1, 1))) * 0.25, 1);
}
