// Paints the rim by which a blurred mask reaches beyond the sharp one, within the area that a scissor keeps. The
// result is premultiplied.
#include "outline.glsl"

in vec2 vUv;
out vec4 result;

void main() {
    result = OutlineRim(vUv);
}
