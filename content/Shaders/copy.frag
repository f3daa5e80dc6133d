// Copies a picture, scaled to the target.
uniform sampler2D source;

in vec2 vUv;
out vec4 result;

void main() {
    result = textureLod(source, vUv, 0.0);
}
