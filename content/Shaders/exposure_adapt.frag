// Moves a camera's exposure value towards what was measured. The result is that value, and the factor that it stands for.
uniform sampler2D _InputTex;
uniform sampler2D _PrevEV;
uniform sampler2D _ExposureCompensationCurve;
uniform float evMin;
uniform float evMax;
uniform float evCompensation;
uniform int adaptationMode;
uniform float darkToLightInterp;
uniform float lightToDarkInterp;
uniform float deltaTime;
uniform int isFirstFrame;
out vec4 result;

void main() {
    ivec2 size = textureSize(_InputTex, 0);
    vec2 sum = vec2(0);
    for (int i = 0; i < size.x * size.y; ++i) {
        sum += texelFetch(_InputTex, ivec2(i % size.x, i / size.x), 0).rg;
    }
    float measured = sum.x / max(sum.y, 1e-30);
    float share = clamp((measured - evMin) / max(evMax - evMin, 1e-4), 0.0, 1.0);
    float ev = measured + evCompensation + textureLod(_ExposureCompensationCurve, vec2(share, 0.5), 0.0).r;
    ev = clamp(ev, evMin, evMax);
    if (adaptationMode == 0 && isFirstFrame == 0) {
        float previous = clamp(texelFetch(_PrevEV, ivec2(0), 0).r, evMin, evMax);
        ev = mix(ev, previous, exp(-deltaTime * (ev > previous ? darkToLightInterp : lightToDarkInterp)));
    }
    result = vec4(ev, exp2(1.0 - ev), 0, 0);
}
