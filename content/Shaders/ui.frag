// Tints the coverage in the atlas or a premultiplied picture, or draws shapes of plain colour without reading a
// texture. A shape drawn as one quad, with the atlas or alone, has its edges worked out here, at each pixel, from its
// point relative to the shape's middle; other triangles carry their coverage in their corners.
uniform sampler2D source;

in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vForm;   // in pixels: the shape's half width and height, its corner, a border's depth or 1 / a glow's width
flat in vec2 vKinds;  // the outline (rounded, cut, cut top left and bottom right) and the band (none, fill, border, glow)
out vec4 result;

#if defined(SHAPES) || defined(COVERAGE)
// How far the point lies outside the shape's edge, in pixels; negative inside. A box measures as its outline of
// straight pieces offset with mitred joins did, so that a square corner stays square however far out.
float Outside() {
    vec2 p = abs(vLocal);
    vec2 q = p - vForm.xy;
    float corner = vForm.z;
    float square = max(q.x, q.y);
    float rounded = length(max(q + corner, 0.0)) + min(square + corner, 0.0) - corner;
    float cut = max(square, (p.x + p.y - vForm.x - vForm.y + corner) * 0.70710678);
    bool cuts = vKinds.x == 1.0 || (vKinds.x == 2.0 && vLocal.x * vLocal.y < 0.0);
    return corner > 0.0 ? (cuts ? cut : vKinds.x == 0.0 ? rounded : square) : square;
}

float Coverage() {
    float outside = Outside();
    float fill = clamp(0.5 - outside, 0.0, 1.0);
    float stroke = min(fill, clamp(outside + vForm.w + 0.5, 0.0, 1.0));
    // A halo of three straight pieces, which fall from 1 to 0.5 at a fifth of its width, to 0.14 at 0.55 and to 0 at
    // its end: the highest of their three lines.
    float t = outside * vForm.w;
    float glow = clamp(max(max(1.0 - 2.5 * t, 0.70571 - 1.02857 * t), 0.31111 - 0.31111 * t), 0.0, 1.0);
    glow = t < 0.0 ? 0.0 : glow;
    float band = vKinds.y;
    return band == 0.0 ? 1.0 : band == 1.0 ? fill : band == 2.0 ? stroke : glow;
}
#endif

void main() {
#ifdef SHAPES
    result = vec4(vColor.rgb * vColor.a, vColor.a) * Coverage();
#else
    vec4 texel = textureLod(source, vUv, 0.0);
#ifdef COVERAGE
    texel = texel.rrrr * Coverage();
#endif
    result = vec4(vColor.rgb * vColor.a, vColor.a) * texel;
#endif
}
