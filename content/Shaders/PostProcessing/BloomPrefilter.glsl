// Bloom, first step: the parts of the picture above the threshold, at half size.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
// threshold, knee (threshold × soft knee), fast mode (1: one tap), unused
uniform vec4 _Threshold;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
vec3 Bright(vec3 c) {
    float brightness = max(c.r, max(c.g, c.b));
    float knee = _Threshold.y;
    float soft = clamp(brightness - _Threshold.x + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 1e-5);
    float contribution = max(soft, brightness - _Threshold.x) / max(brightness, 1e-5);
    return c * max(contribution, 0.0);
}
void main() {
    vec3 c;
    if (_Threshold.z > 0.5) {
        c = texture(_MainTex, v_TexCoord).rgb;
    } else {
        vec2 d = _MainTex_TexelSize.xy;
        c = (texture(_MainTex, v_TexCoord + vec2(-d.x, -d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, -d.y)).rgb +
             texture(_MainTex, v_TexCoord + vec2(-d.x, d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, d.y)).rgb) * 0.25;
    }
    o_Color = vec4(Bright(c), 1.0);
}
