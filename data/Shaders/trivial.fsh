#version 120
// The current colour, unchanged.

void main() {
    gl_FragColor = gl_Color;
}
