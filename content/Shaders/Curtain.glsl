// Curtain: dark red folds drawn across the picture, _Scale folds wide, shown by _Opacity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Scale = 2.5;
uniform float _Opacity = 0.0;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float fold = 0.55 + 0.45 * cos(v_TexCoord.x * _Scale * 6.2831853);
    vec3 cloth = vec3(0.45, 0.03, 0.05) * fold;
    o_Color = vec4(mix(c.rgb, cloth, clamp(_Opacity, 0.0, 1.0)), c.a);
}
