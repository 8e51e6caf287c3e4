// Compression: 8-pixel blocks flattened to few colour levels and tinted by _Color, by _Strength.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Strength = 0.0;
uniform vec4 _Color = vec4(1.0);
void main() {
    vec2 block = vec2(8.0) / _ScreenParams.xy;
    vec2 uv = (floor(v_TexCoord / block) + 0.5) * block;
    vec4 c = texture(_MainTex, v_TexCoord);
    vec3 levels = floor(texture(_MainTex, uv).rgb * 6.0 + 0.5) / 6.0 * _Color.rgb;
    o_Color = vec4(mix(c.rgb, levels, clamp(_Strength, 0.0, 1.0)), c.a);
}
