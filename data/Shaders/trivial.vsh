#version 120
// The plainest program: geometry in its current colour, as without a program.
// Vertex stage: applies the fixed-function model-view and projection matrices.

void main() {
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
