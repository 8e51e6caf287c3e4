// Dissolve: pixels whose noise lies below _Value burn away to black, with an orange rim.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Value = 0.0;
uniform sampler2D _Noise;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float n = texture(_Noise, fract(v_TexCoord * vec2(2.0, 1.125))).r;
    float gone = step(n, _Value);
    float rim = (1.0 - gone) * step(n, _Value + 0.05) * step(0.001, _Value);
    o_Color = vec4(mix(c.rgb * (1.0 - gone), vec3(1.0, 0.5, 0.1), rim), c.a);
}
