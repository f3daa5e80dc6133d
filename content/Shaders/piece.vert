// Stretches a unit primitive to one piece's size, taper and bevel, so that all pieces of a shape draw in one call.
#include "frame.glsl"

layout(location = 0) in vec3 core;
layout(location = 1) in vec3 rounding;
layout(location = 2) in vec4 normal;  // w: 1 where stretching does not turn it
layout(location = 3) in vec3 face;    // xy: 0..1 over the face; z: FaceKind

layout(location = 4) in vec4 rowX;
layout(location = 5) in vec4 rowY;
layout(location = 6) in vec4 rowZ;
layout(location = 7) in vec4 extent;  // size of the core, bevel
layout(location = 8) in vec4 taper;   // top width, top depth, lean, dissolved share
layout(location = 9) in vec4 color;
layout(location = 10) in vec4 emission;
layout(location = 11) in vec4 finish;
layout(location = 12) in vec4 detail;
layout(location = 13) in vec4 tiling;

#ifndef DEPTH_ONLY
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vFace;  // size of a pattern cell in metres, cells up the face, dissolved share
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vFinish;
flat out vec4 vDetail;
#ifdef SHADOW_FROM_VERTICES
out vec3 vShadow;        // where a single shadow tap would read on the surface itself
out vec3 vShadowOffset;  // and how far it moves along the normal, as long as vNormal is
#endif
#ifdef MATERIAL_TABLE
uniform sampler2D materialTable;  // a texel a material id: how much of the props' maps (red) and the terrain's (green)
flat out vec2 vMaterialWeights;   // read once a corner, since a piece has one material
#endif
#endif

void main() {
    float height = core.y + 0.5;
    vec3 size = extent.xyz * mix(vec3(1), vec3(taper.x, 1, taper.y), height);
    vec4 local = vec4(core * size + rounding * extent.w + vec3(0, 0, taper.z * height), 1);
    vec3 world = vec3(dot(rowX, local), dot(rowY, local), dot(rowZ, local));
    gl_Position = viewProjection * vec4(world, 1);

#ifndef DEPTH_ONLY
    vec2 slope = core.xz * extent.xz * (taper.xy - 1.0) + vec2(0, taper.z);
    vec2 sideways = normal.xz / size.xz;
    vec3 stretched = vec3(sideways.x, (normal.y - dot(sideways, slope)) / size.y, sideways.y);
    vec3 n = normal.w > 0.5 ? normal.xyz : stretched;
    mat3 cofactors = mat3(cross(rowY.xyz, rowZ.xyz), cross(rowZ.xyz, rowX.xyz), cross(rowX.xyz, rowY.xyz));
    vNormal = normalize(n * cofactors);
    vWorld = world;
#ifdef SHADOW_FROM_VERTICES
    // The sun's view is a parallel one, so both interpolate to exactly what each fragment would work out.
    vShadow = (worldToShadow * vec4(world, 1)).xyz;
    vShadowOffset = mat3(worldToShadow) * vNormal * (toSun.w * 1.7);
#endif

    vec2 cells = vec2(1);
    vec2 metres = vec2(1);
#ifdef FITTED_PATTERN
    // A whole number of cells covers each face, so seams always meet its edges.
    metres = face.z < 0.5 ? extent.xy : face.z < 1.5 ? extent.zy : face.z < 2.5 ? extent.xz : extent.xy * vec2(3.1416, 1);
    cells = max(round(metres / finish.z), 1.0);
#endif
    vUv = face.xy * cells * tiling.xy + tiling.zw;
    vFace = vec4(metres / cells, cells.y, taper.w);
    vColor = color;
    vEmission = emission;
    vFinish = finish;
    vDetail = detail;
#ifdef MATERIAL_TABLE
    float id = max(-emission.w, 0.0);
    vMaterialWeights = texelFetch(materialTable, ivec2(min(int(id + 0.5), textureSize(materialTable, 0).x - 1), 0), 0).rg;
#endif
#endif
}
