// The steps that shrink a picture to a few sums of its luminance. One name chooses the step.
uniform sampler2D _InputTex;
uniform vec4 importanceAreaParams;  // centre, 1 / size
uniform float falloffPower;
in vec2 vUv;
out vec4 result;

// The mean of what this texel covers, up to four by four.
vec3 Mean() {
    vec2 reach = 0.25 * vec2(dFdx(vUv.x), dFdy(vUv.y));
    return 0.25 * (textureLod(_InputTex, vUv + reach, 0.0) + textureLod(_InputTex, vUv - reach, 0.0) +
                   textureLod(_InputTex, vUv + vec2(reach.x, -reach.y), 0.0) +
                   textureLod(_InputTex, vUv - vec2(reach.x, -reach.y), 0.0)).rgb;
}

void main() {
#if defined(INITIAL_DOWNSAMPLE)
    // One broken pixel must not spoil the exposure, which is carried from frame to frame.
    float luminance = dot(Mean(), vec3(0.2126, 0.7152, 0.0722));
    result = vec4(isnan(luminance) ? 0.0 : clamp(luminance, 0.0, 1000.0));
#elif defined(DOWNSAMPLE)
    result = vec4(Mean().r);
#elif defined(EVALUATE_IMPORTANCE)
    // Summing stops, not light, keeps a flash or a patch of sky from outweighing the rest.
    vec2 offset = 2.0 * (vUv - importanceAreaParams.xy) * min(importanceAreaParams.zw, 1e3);
    float weight = pow(max(length(offset), 1.0), -falloffPower);
    result = vec4(log2(max(Mean().r, 1e-3) * 8.0) * weight, weight, 0, 0);
#elif defined(SUM_REDUCE)
    result = vec4(0);
    for (int i = 0; i < 4; ++i) {
        ivec2 at = ivec2(gl_FragCoord.xy) * 2 + ivec2(i & 1, i >> 1);
        if (all(lessThan(at, textureSize(_InputTex, 0)))) {
            result += texelFetch(_InputTex, at, 0);
        }
    }
#endif
}
