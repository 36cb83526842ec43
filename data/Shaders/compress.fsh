#version 120
// Highlight compression: values up to 0.6 pass unchanged, brighter ones bend smoothly towards 1,
// so an image that was blended too hot keeps detail in its highlights.
uniform sampler2D tex;
varying vec2 uv;

void main() {
    vec4 c = texture2D(tex, uv);
    vec3 over = max(c.rgb - 0.6, 0.0);
    gl_FragColor = vec4(min(c.rgb, 0.6) + 0.4 * (1.0 - exp(-over / 0.4)), c.a);
}
