// Tints either the coverage in the atlas or a premultiplied picture.
uniform sampler2D source;

in vec2 vUv;
in vec4 vColor;
out vec4 result;

void main() {
    vec4 texel = textureLod(source, vUv, 0.0);
#ifdef COVERAGE
    texel = texel.rrrr;
#endif
    result = vec4(vColor.rgb * vColor.a, vColor.a) * texel;
}
