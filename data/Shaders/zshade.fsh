#version 120
// Scene objects: their colour lit by a light at the eye and faded with distance from it.
varying vec3 eyeNormal;
varying vec3 eyePos;

void main() {
    float facing = abs(normalize(eyeNormal).z);
    float depthFade = clamp(1.2 - 0.06 * length(eyePos), 0.3, 1.0);
    gl_FragColor = vec4(gl_Color.rgb * (0.25 + 0.75 * facing) * depthFade, gl_Color.a);
}
