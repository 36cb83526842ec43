#version 120
// Directional blur: 16 taps spread symmetrically along dv, in units of the image width. The
// vertical part is stretched by the 8:5 aspect so that dv keeps its length on screen whichever
// way it turns. Gaussian weights, normalised: dv = 0 gives the image back unchanged.
uniform sampler2D tex;
uniform vec2 dv;
varying vec2 uv;

void main() {
    vec2 stride = vec2(dv.x, dv.y * 1.6);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = 0; i < 16; ++i) {
        float k = float(i) - 7.5;
        float w = exp(-k * k / 40.5);  // sigma of 4.5 taps
        sum += w * texture2D(tex, uv + k * stride);
        total += w;
    }
    gl_FragColor = sum / total;
}
