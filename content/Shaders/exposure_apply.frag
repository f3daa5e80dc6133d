// The factor by which the picture is multiplied.
uniform sampler2D _ExposureCoeff;
out vec4 result;

void main() {
    result = vec4(texelFetch(_ExposureCoeff, ivec2(0), 0).ggg, 1);
}
