#version 120
// Video filter. The lookup "deform" holds one texel per pixel row (texel 0 at the top row): its
// blue and red tear the row sideways, its green makes the tear ragged, fringes the colours apart
// and throws snow, and every other line is a little darker. Rows where the lookup is 0 show the
// image with scanlines only.
uniform sampler2D tex;
uniform sampler1D deform;
varying vec2 uv;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.547);
}

void main() {
    vec4 d = texture1D(deform, 1.0 - uv.y);
    float jitter = hash(vec2(gl_FragCoord.y, d.b * 61.0)) - 0.5;
    float shift = d.b * 0.12 + d.r * 0.03 + jitter * d.g * 0.03;
    float fringe = 0.0015 + d.g * 0.02;
    vec2 p = vec2(uv.x - shift, uv.y);
    vec3 c = vec3(texture2D(tex, p + vec2(fringe, 0.0)).r,
                  texture2D(tex, p).g,
                  texture2D(tex, p - vec2(fringe, 0.0)).b);
    float snow = hash(vec2(floor(gl_FragCoord.x * 0.5), gl_FragCoord.y) + d.rg * 91.0);
    c += d.g * (0.3 + 1.2 * (snow - 0.5));
    c *= 0.9 + 0.1 * sin(gl_FragCoord.y * 3.14159265);
    gl_FragColor = vec4(c, 1.0);
}
