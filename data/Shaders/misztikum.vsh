#version 120
// Misztikum: a turning, swirling picture window laid over the whole target.
// Vertex stage: full-screen pass. The quad's corners (-1..1) go straight to clip space and the
// fixed-function matrices are ignored: the caller's texture window (half-axes 0.99 s by
// 0.61875 s, the 8:5 shape) then spans exactly the viewport, so texels stay square and the
// turn of the window is a true rotation on screen.
varying vec2 uv;

void main() {
    uv = gl_MultiTexCoord0.xy;
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
