// Glitch lines: rows shifted sideways where the noise is below _Value, with star-map sparks; _Scale sets the row height.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Value = 0.0;
uniform float _Scale = 1.5;
uniform sampler2D _Noise;
uniform sampler2D _StarMap;
void main() {
    vec2 uv = v_TexCoord;
    float row = floor(uv.y * 40.0 / max(_Scale, 0.01));
    float n = texture(_Noise, fract(vec2(row / 64.0, 0.5))).r;
    float on = step(n, _Value);
    vec2 shifted = uv + vec2((n - 0.5) * 0.2 * on, 0.0);
    vec4 c = texture(_MainTex, fract(shifted));
    float spark = texture(_StarMap, fract(uv * 2.0)).r * _Value;
    o_Color = vec4(c.rgb + spark, c.a);
}
