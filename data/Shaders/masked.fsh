#version 120
// Masked picture: the picture "im" shows where the mask picture "mask" is light (its luminance,
// cleaned of compression noise) times "opacity"; while it fades in it glows a little brighter.
uniform sampler2D im;
uniform sampler2D mask;
uniform float opacity;
varying vec2 uv;

void main() {
    vec4 c = texture2D(im, uv);
    float m = smoothstep(0.08, 0.92, dot(texture2D(mask, uv).rgb, vec3(0.299, 0.587, 0.114)));
    float o = clamp(opacity, 0.0, 1.0);
    vec3 col = c.rgb + (1.0 - o) * 0.5 * m;
    gl_FragColor = vec4(col, c.a * m * o);
}
