// The downsampling pass of the dual-filter blur: the centre and four diagonal taps half a texel
// out, into a target half the size.
#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Offset = 1.0;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec2 h = _MainTex_TexelSize.xy * 0.5 * _Offset;
    vec4 sum = texture(_MainTex, v_TexCoord) * 4.0;
    sum += texture(_MainTex, v_TexCoord - h);
    sum += texture(_MainTex, v_TexCoord + h);
    sum += texture(_MainTex, v_TexCoord + vec2(h.x, -h.y));
    sum += texture(_MainTex, v_TexCoord - vec2(h.x, -h.y));
    o_Color = vec4((sum / 8.0).rgb, 1.0);
}
