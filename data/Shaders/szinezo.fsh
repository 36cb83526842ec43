#version 120
// Colouring pass: turns every hue by hue_offset (in turns) and multiplies the saturation by
// boost_saturation (hue_offset 0 with boost 1: the image unchanged).
uniform sampler2D tex;
uniform float hue_offset;
uniform float boost_saturation;
varying vec2 uv;

vec3 rgbToHsv(vec3 c) {
    float top = max(c.r, max(c.g, c.b));
    float bottom = min(c.r, min(c.g, c.b));
    float range = top - bottom;
    float h = 0.0;
    if (range > 0.0) {
        if (top == c.r) {
            h = (c.g - c.b) / range;
        } else if (top == c.g) {
            h = 2.0 + (c.b - c.r) / range;
        } else {
            h = 4.0 + (c.r - c.g) / range;
        }
        h = fract(h / 6.0);
    }
    float s = top > 0.0 ? range / top : 0.0;
    return vec3(h, s, top);
}

vec3 hsvToRgb(vec3 c) {
    vec3 k = clamp(abs(fract(c.x + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return c.z * mix(vec3(1.0), k, c.y);
}

void main() {
    vec4 c = texture2D(tex, uv);
    vec3 hsv = rgbToHsv(c.rgb);
    hsv.x = fract(hsv.x + hue_offset);
    hsv.y = clamp(hsv.y * boost_saturation, 0.0, 1.0);
    gl_FragColor = vec4(hsvToRgb(hsv), c.a);
}
