// Tear: the picture torn into _Intensity horizontal strips slid sideways by up to _Strength.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 20.0;
uniform float _Strength = 0.0;
void main() {
    vec2 uv = v_TexCoord;
    float strip = floor(uv.y * max(_Intensity, 1.0));
    float shift = (Hash1(strip + 1.0) - 0.5) * 2.0 * _Strength * 0.1;
    o_Color = texture(_MainTex, vec2(fract(uv.x + shift), uv.y));
}
