// Depth of field: a disc gather of 32 taps on a golden-angle spiral, radius in pixels.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Radius;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    vec3 sum = c.rgb;
    for (int i = 1; i < 32; ++i) {
        float r = sqrt(float(i) / 31.0) * _Radius;
        float a = float(i) * 2.39996323;
        sum += texture(_MainTex, v_TexCoord + vec2(cos(a), sin(a)) * r * _MainTex_TexelSize.xy).rgb;
    }
    o_Color = vec4(sum / 32.0, c.a);
}
