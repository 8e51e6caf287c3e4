// Chromatic aberration: red and blue read from positions moved along the line from the centre,
// by up to 4 % of the screen at the edges; eight taps weighted along a spectrum, or three.
uniform sampler2D _MainTex;
uniform vec4 _Aberration; // intensity (0..1), fast mode
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    vec2 offset = (v_TexCoord - 0.5) * _Aberration.x * 0.08;
    if (_Aberration.y > 0.5) {
        c.r = texture(_MainTex, v_TexCoord - offset).r;
        c.b = texture(_MainTex, v_TexCoord + offset).b;
        o_Color = c;
        return;
    }
    vec3 sum = vec3(0.0), weight = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        float t = float(i) / 7.0;
        vec3 w = vec3(max(0.0, 1.0 - 2.0 * t), 1.0 - abs(2.0 * t - 1.0), max(0.0, 2.0 * t - 1.0));
        sum += texture(_MainTex, v_TexCoord + offset * (2.0 * t - 1.0)).rgb * w;
        weight += w;
    }
    o_Color = vec4(sum / weight, c.a);
}
