#version 120
// Red/blue split of the latest image along a vector.
// Vertex stage: full-screen pass. The quad's corners (-1..1) go straight to clip space and the
// fixed-function matrices are ignored, so the whole viewport shows the whole texture even though
// the 2-D frame's projection would cut the quad's top and bottom off.
varying vec2 uv;

void main() {
    uv = gl_MultiTexCoord0.xy;
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
