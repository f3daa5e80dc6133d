// What every stage knows about the view being drawn. The layout matches FrameUniforms in the renderer.
const int MaxPointLights = 8;

layout(std140) uniform Frame {
    mat4 viewProjection;
    mat4 inverseViewProjection;
    mat4 worldToShadow;
    mat4 worldToCaustics; // into the plane of the light under water, scaled to its pattern
    vec4 eye;             // w: seconds
    vec4 toSun;           // w: width of a shadow texel in metres
    vec4 sunColor;        // w: shadow strength
    vec4 skyAmbient;      // w: number of point lights
    vec4 groundAmbient;   // w: width of a shadow texel in map units
    vec4 zenith;          // w: cloud cover
    vec4 horizon;         // w: brightness of the stars
    vec4 fog;             // w: density per metre
    vec4 detailReach;     // where patterns end on terrain and on props; 1 / the length of their fade
    vec4 wetness;         // of terrain, of props
    vec4 waterPlane;      // wetness at the water, the height where it ends, 1 / that height above the water
    vec4 propsMaps[3];    // the maps painted over props: amount (below 0: off), tile, smoothness, opacity
    vec4 terrainMap;      // the same over terrain
    vec4 noise;           // the dither's texels a pixel, its shift
    vec4 ripples;         // of water running over wet surfaces: strength, tile, jump, speed
    vec4 caustics;        // light under water: amount (below 0: none), 1 / the depth where it ends, the water's level
    vec4 lighting;        // x: 1 where the light baked in is one band of harmonics, along the sunlight
    vec4 pointPositions[MaxPointLights];  // w: 1 / range squared
    vec4 pointColors[MaxPointLights];
};

float Saturate(float x) {
    return clamp(x, 0.0, 1.0);
}

float Hash(vec2 p) {
    vec3 q = fract(p.xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float Noise(vec2 p) {
    vec2 cell = floor(p);
    vec2 t = p - cell;
    t = t * t * (3.0 - 2.0 * t);
    return mix(mix(Hash(cell), Hash(cell + vec2(1, 0)), t.x),
               mix(Hash(cell + vec2(0, 1)), Hash(cell + vec2(1, 1)), t.x), t.y);
}

// Haze glows on the side of the sun. The sky uses the same colour at the horizon, so far ground melts into it.
vec3 FogColor(vec3 direction) {
    float sunward = Saturate(dot(direction, toSun.xyz));
    sunward *= sunward;
    return fog.rgb * (1.0 + sunColor.rgb * sunward * sunward * 0.2);
}

// The share of a surface's own light that reaches the eye. Fog thins out with height.
float Clearness(float range, float height) {
    float depth = range * fog.w / (1.0 + max(height, 0.0) * 0.008);
    return exp2(-depth * (0.45 + depth));
}
