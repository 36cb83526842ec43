#version 120
// Dawn grade. desat (0..1) pulls the colours towards a warm grey and lifts the shadows towards a
// cold blue; darken (0..1) dims the image, more towards the corners. Both 0: the image unchanged.
uniform sampler2D tex;
uniform float desat;
uniform float darken;
varying vec2 uv;

void main() {
    vec4 c = texture2D(tex, uv);
    float lum = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    vec3 warmGrey = lum * vec3(1.06, 0.95, 0.82);
    vec3 coldShadow = vec3(0.05, 0.08, 0.16) * (1.0 - lum);
    vec3 graded = mix(c.rgb, warmGrey, desat) + desat * coldShadow;
    vec2 fromCentre = (uv - 0.5) * vec2(1.6, 1.0);
    float vignette = clamp(1.0 - darken * (0.55 + 1.4 * dot(fromCentre, fromCentre)), 0.0, 1.0);
    gl_FragColor = vec4(graded * vignette, c.a);
}
