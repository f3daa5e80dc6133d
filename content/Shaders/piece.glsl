// What piece.vert hands to a fragment stage.
#include "frame.glsl"

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vFace;
flat in vec4 vColor;
flat in vec4 vEmission;  // w: 1 when the piece only adds light; else minus its material's id
flat in vec4 vFinish;    // gloss, metal, pattern size in metres, rim light
flat in vec4 vDetail;

out vec4 result;

// 1 within halfWidth of a line, fading over one pixel; lines thinner than a pixel grow faint instead of flickering.
float Line(float offset, float halfWidth, float pixel) {
    return Saturate((halfWidth - offset) / pixel + 0.5) * min(1.0, 2.0 * halfWidth / pixel);
}

// Drops the dissolved part of a piece and returns how near this fragment is to the burning edge.
float Dissolve() {
#ifdef DISSOLVES
    float grain = Noise(vWorld.xz * 2.3 + vWorld.y * vec2(1.7, -2.9)) * 0.98 + 0.01;
    if (grain < vFace.w) {
        discard;
    }
    return Saturate(1.0 - (grain - vFace.w) * 14.0);
#else
    return 0.0;
#endif
}
