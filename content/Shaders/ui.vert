// Triangles given in pixels from the bottom left.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 local;
layout(location = 4) in vec4 form;
layout(location = 5) in vec2 kinds;  // outline and band, as bytes read from 0 to 1

uniform vec4 scales;  // from pixels to clip space, from the list's uv to the texture's

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vForm;
flat out vec2 vKinds;

void main() {
    gl_Position = vec4(position * scales.xy - 1.0, 0, 1);
    vUv = uv * scales.zw;
    vColor = color;
    vLocal = local;
    vForm = form;
    vKinds = floor(kinds * 255.0 + 0.5);
}
