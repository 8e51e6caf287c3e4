// Glitch offsets: horizontal blocks (_Scale per height) whose hash, reseeded by _Random, is below _Value slide by up to _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Value = 0.05;
uniform float _Scale = 100.0;
uniform float _Random = 0.0;
uniform float _Intensity = 0.08;
void main() {
    vec2 uv = v_TexCoord;
    float block = floor(uv.y * _Scale);
    float h = Hash1(block + _Random * 17.0);
    float shift = step(h, _Value) * (Hash1(block * 3.1 + _Random) - 0.5) * 2.0 * _Intensity;
    o_Color = texture(_MainTex, vec2(fract(uv.x + shift), uv.y));
}
