#version 120
// Lit cube. rgb is the mesh colour, lightv.xyz the eye-space direction towards the light (w = 0:
// a light at infinity; w = 1 would make xyz a position), cubetex a grain looked up by the
// direction from the cube's centre so it stays on the tumbling mesh. Diffuse light, a tight
// highlight, a coloured rim and a fall-off with eye depth (z) give it volume.
uniform vec3 rgb;
uniform vec4 lightv;
uniform samplerCube cubetex;
varying vec3 eyeNormal;
varying vec3 eyePos;
varying vec3 objPos;

void main() {
    vec3 n = normalize(eyeNormal);
    vec3 l = normalize(lightv.xyz - eyePos * lightv.w);
    vec3 v = -eyePos / max(length(eyePos), 1e-4);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    float grain = textureCube(cubetex, objPos).r;
    float depthFade = clamp(1.35 - 0.08 * length(eyePos), 0.55, 1.0);
    vec3 col = rgb * (0.22 + 0.78 * diffuse) * (0.7 + 0.6 * grain) * depthFade;
    col += highlight * 0.55 + rim * rgb * 0.35;
    gl_FragColor = vec4(col, 1.0);
}
