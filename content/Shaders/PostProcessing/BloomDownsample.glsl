// Bloom, going down: half the size, a box of four bilinear taps (one tap in fast mode).
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Fast;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    if (_Fast > 0.5) {
        o_Color = vec4(texture(_MainTex, v_TexCoord).rgb, 1.0);
        return;
    }
    vec2 d = _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, v_TexCoord + vec2(-d.x, -d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, -d.y)).rgb +
             texture(_MainTex, v_TexCoord + vec2(-d.x, d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, d.y)).rgb;
    o_Color = vec4(c * 0.25, 1.0);
}
