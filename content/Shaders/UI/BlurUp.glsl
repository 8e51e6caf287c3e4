// The upsampling pass of the dual-filter blur: eight taps on a ring around the texel, into a
// target twice the size.
#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Offset = 1.0;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec2 h = _MainTex_TexelSize.xy * 0.5 * _Offset;
    vec4 sum = texture(_MainTex, v_TexCoord + vec2(-h.x * 2.0, 0.0));
    sum += texture(_MainTex, v_TexCoord + vec2(-h.x, h.y)) * 2.0;
    sum += texture(_MainTex, v_TexCoord + vec2(0.0, h.y * 2.0));
    sum += texture(_MainTex, v_TexCoord + vec2(h.x, h.y)) * 2.0;
    sum += texture(_MainTex, v_TexCoord + vec2(h.x * 2.0, 0.0));
    sum += texture(_MainTex, v_TexCoord + vec2(h.x, -h.y)) * 2.0;
    sum += texture(_MainTex, v_TexCoord + vec2(0.0, -h.y * 2.0));
    sum += texture(_MainTex, v_TexCoord + vec2(-h.x, -h.y)) * 2.0;
    o_Color = vec4((sum / 12.0).rgb, 1.0);
}
