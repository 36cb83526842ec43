#version 120
// Tape look. The lookup "deform" holds one texel per pixel row (texel 0 at the top row): red
// shifts the row left or right around 0.5, green adds noise, blue delays the colour against the
// brightness. The colour is always smeared sideways a little, as a tape's narrow chroma band is.
uniform sampler2D tex;
uniform sampler1D deform;
varying vec2 uv;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.547);
}

void main() {
    vec4 d = texture1D(deform, 1.0 - uv.y);
    vec2 p = vec2(uv.x + (d.r - 0.5) * 0.04, uv.y);
    vec3 sharp = texture2D(tex, p).rgb;
    vec3 smear = vec3(0.0);
    for (int i = 0; i < 5; ++i) {
        smear += texture2D(tex, p - vec2(0.004 * float(i) + 0.02 * d.b, 0.0)).rgb;
    }
    smear *= 0.2;
    const vec3 lumaWeights = vec3(0.299, 0.587, 0.114);
    float luma = dot(sharp, lumaWeights);
    vec3 c = luma + (smear - dot(smear, lumaWeights));
    c += d.g * (hash(vec2(gl_FragCoord.x, gl_FragCoord.y + d.g * 57.0)) - 0.5);
    c *= vec3(1.03, 0.98, 0.94);
    gl_FragColor = vec4(c, 1.0);
}
