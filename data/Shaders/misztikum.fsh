#version 120
// Misztikum: the picture swirls about its centre and ripples as time runs, its colours drawn
// towards violet shadows and golden lights. strength sets the swirl, the tint and the opacity
// (0: invisible; 0.6 and above: opaque), so the layer breathes with its envelope.
uniform sampler2D tex;
uniform float strength;
uniform float time;
varying vec2 uv;

void main() {
    float s = clamp(strength, 0.0, 2.0);
    vec2 c = uv - 0.5;
    float twist = s * 0.4 * sin(time * 0.7 + length(c) * 6.0);
    vec2 w = 0.5 + vec2(c.x * cos(twist) - c.y * sin(twist), c.x * sin(twist) + c.y * cos(twist));
    w += 0.01 * s * vec2(sin(w.y * 17.0 + time * 2.3), cos(w.x * 13.0 - time * 1.7));
    vec3 col = texture2D(tex, w).rgb;
    float l = dot(col, vec3(0.299, 0.587, 0.114));
    vec3 glow = mix(vec3(0.25, 0.05, 0.45), vec3(1.0, 0.8, 0.45), l) * (0.6 + 0.6 * l);
    col = mix(col, glow, min(0.25 * s, 0.5));
    gl_FragColor = vec4(col, smoothstep(0.0, 0.6, strength));
}
