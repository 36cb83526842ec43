#version 120
// Plain copy of the image on unit 0.
uniform sampler2D tex;
varying vec2 uv;

void main() {
    gl_FragColor = texture2D(tex, uv);
}
