// Spreads a small bloom level over the next larger one, to which it is added.
uniform sampler2D source;
uniform vec4 texel;

in vec2 vUv;
out vec4 result;

vec3 Tap(vec2 offset) {
    return textureLod(source, vUv + offset * texel.xy, 0.0).rgb;
}

void main() {
    result = vec4((Tap(vec2(-0.7, -0.7)) + Tap(vec2(0.7, -0.7)) + Tap(vec2(-0.7, 0.7)) + Tap(vec2(0.7, 0.7))) * 0.21, 0);
}
