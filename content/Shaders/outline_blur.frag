// Spreads a mask by about a texel of the target.
uniform sampler2D source;
uniform vec4 texel;
in vec2 vUv;
out vec4 result;

void main() {
    vec2 reach = texel.xy * 0.75;
    result = 0.25 * (textureLod(source, vUv + reach, 0.0) + textureLod(source, vUv - reach, 0.0) +
                     textureLod(source, vUv + vec2(reach.x, -reach.y), 0.0) +
                     textureLod(source, vUv - vec2(reach.x, -reach.y), 0.0));
}
