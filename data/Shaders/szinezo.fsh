#version 120
// Colouring pass: turns every hue by hue_offset (in turns) and multiplies the saturation by
// boost_saturation, by rotating and scaling the chroma plane of YIQ. Being linear it keeps smooth
// gradients smooth, and brightness stays as it was (hue_offset 0 with boost 1: the image unchanged).
uniform sampler2D tex;
uniform float hue_offset;
uniform float boost_saturation;
varying vec2 uv;

const mat3 rgbToYiq = mat3(0.299, 0.595716, 0.211456,
                           0.587, -0.274453, -0.522591,
                           0.114, -0.321263, 0.311135);
const mat3 yiqToRgb = mat3(1.0, 1.0, 1.0,
                           0.9563, -0.2721, -1.1070,
                           0.6210, -0.6474, 1.7046);

void main() {
    vec4 c = texture2D(tex, uv);
    vec3 yiq = rgbToYiq * c.rgb;
    float angle = 6.2831853 * hue_offset;
    vec2 chroma = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * yiq.yz;
    yiq.yz = chroma * boost_saturation;
    gl_FragColor = vec4(clamp(yiqToRgb * yiq, 0.0, 1.0), c.a);
}
