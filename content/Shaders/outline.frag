// Paints the rim by which a blurred mask reaches beyond the sharp one. The result is premultiplied.
uniform sampler2D _OutlineMask;
uniform sampler2D _OutlineBlurredMask;
uniform vec4 color;
in vec2 vUv;
out vec4 result;

void main() {
    float rim = min(textureLod(_OutlineBlurredMask, vUv, 0.0).r * 3.5, 1.0) * (1.0 - textureLod(_OutlineMask, vUv, 0.0).r);
    result = vec4(color.rgb, 1) * color.a * rim;
}
