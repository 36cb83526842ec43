#version 120
// Red/blue split: red is read dv ahead, blue dv behind, green in place (dv = 0: a plain copy).
uniform sampler2D tex;
uniform vec2 dv;
varying vec2 uv;

void main() {
    vec4 c = texture2D(tex, uv);
    c.r = texture2D(tex, uv + dv).r;
    c.b = texture2D(tex, uv - dv).b;
    gl_FragColor = c;
}
