#version 120
// Masked picture layer: a picture cut out by a mask picture.
// Vertex stage: applies the fixed-function model-view and projection matrices, so the caller's
// 2-D frame and its scaling of the quad decide where the picture lands (the goat shrinks with
// the model-view scale and is cut at the frame's top and bottom).
varying vec2 uv;

void main() {
    uv = gl_MultiTexCoord0.xy;
    gl_Position = ftransform();
}
