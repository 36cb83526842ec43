#version 120
// Colour-inverted copy: the dark square grid comes out as a light, pastel field, on which the
// black overlay of the caption beats reads as a pulse.
uniform sampler2D tex;
varying vec2 uv;

void main() {
    vec4 c = texture2D(tex, uv);
    gl_FragColor = vec4(1.0 - c.rgb, c.a);
}
