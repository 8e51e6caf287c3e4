// Grey scale: the picture mixed towards its luma by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    o_Color = vec4(mix(c.rgb, vec3(Luma(c.rgb)), clamp(_Intensity, 0.0, 1.0)), c.a);
}
