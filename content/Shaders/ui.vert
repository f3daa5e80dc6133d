// Triangles given in pixels from the bottom left.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;

uniform vec4 scales;  // from pixels to clip space, from the list's uv to the texture's

out vec2 vUv;
out vec4 vColor;

void main() {
    gl_Position = vec4(position * scales.xy - 1.0, 0, 1);
    vUv = uv * scales.zw;
    vColor = color;
}
