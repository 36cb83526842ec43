#version 120
// Scene objects shaded by their facing and their distance from the eye.
// Vertex stage: applies the fixed-function model-view and projection matrices.
varying vec3 eyeNormal;
varying vec3 eyePos;

void main() {
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
