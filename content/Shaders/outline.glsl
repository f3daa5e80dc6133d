// The rim by which a blurred mask reaches beyond the sharp one, premultiplied.
uniform sampler2D _OutlineMask;
uniform sampler2D _OutlineBlurredMask;
uniform vec4 outlineColor;

vec4 OutlineRim(vec2 uv) {
    float rim = min(textureLod(_OutlineBlurredMask, uv, 0.0).r * 3.5, 1.0) * (1.0 - textureLod(_OutlineMask, uv, 0.0).r);
    return vec4(outlineColor.rgb, 1) * outlineColor.a * rim;
}
