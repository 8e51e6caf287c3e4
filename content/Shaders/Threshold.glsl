// Threshold: three colour bands by luma (below _Threshold0 _Color0, below _Threshold1 _Color1, else _Color2), mixed in per channel by the colour _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Threshold0 = 0.0;
uniform float _Threshold1 = 0.5;
uniform vec4 _Color0 = vec4(0.0, 0.0, 0.0, 1.0);
uniform vec4 _Color1 = vec4(0.0, 0.0, 0.0, 1.0);
uniform vec4 _Color2 = vec4(1.0);
uniform vec4 _Intensity = vec4(1.0);
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float l = Luma(c.rgb);
    vec3 band = l < _Threshold0 ? _Color0.rgb : (l < _Threshold1 ? _Color1.rgb : _Color2.rgb);
    o_Color = vec4(mix(c.rgb, band, clamp(_Intensity.rgb, 0.0, 1.0)), c.a);
}
