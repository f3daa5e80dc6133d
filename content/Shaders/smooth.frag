// Softens stair steps by blurring along the edge that the brightness of the neighbours reveals.
uniform sampler2D source;
uniform vec4 texel;

in vec2 vUv;
out vec4 result;

vec4 Tap(vec2 offset) {
    return textureLod(source, vUv + offset * texel.xy, 0.0);
}

void main() {
    float a = Tap(vec2(-0.5, -0.5)).g;
    float b = Tap(vec2(0.5, -0.5)).g;
    float c = Tap(vec2(-0.5, 0.5)).g;
    float d = Tap(vec2(0.5, 0.5)).g;
    vec2 along = vec2(c + d - a - b, a + c - b - d);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + 0.06), -4.0, 4.0);
    result = (Tap(along * -0.3) + Tap(along * 0.3)) * 0.5;
}
