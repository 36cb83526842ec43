#version 120
// Lit cube mesh: colour, directional light and a cube-mapped grain.
// Vertex stage: applies the fixed-function model-view and projection matrices (the cube's
// perspective, tumble and on-screen offset) and hands the eye-space normal and position on.
varying vec3 eyeNormal;
varying vec3 eyePos;
varying vec3 objPos;

void main() {
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    objPos = gl_Vertex.xyz;
    gl_Position = ftransform();
}
