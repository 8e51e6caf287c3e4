// Colour glitch: the red and blue channels torn apart row by row by the noise, and noisy flecks of _Color; _Strength 0 leaves the picture.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.5;
uniform float _Strength = 0.0;
uniform float _uTime = 0.0;
uniform vec4 _Color = vec4(0.0, 0.0, 0.0, 1.0);
uniform sampler2D _Noise;
void main() {
    vec2 uv = v_TexCoord;
    float n = texture(_Noise, fract(vec2(uv.y * 0.5, _uTime * 0.37))).r - 0.5;
    float shift = n * _Strength * _Intensity * 0.1;
    vec4 c = texture(_MainTex, uv);
    float r = texture(_MainTex, uv + vec2(shift, 0.0)).r;
    float b = texture(_MainTex, uv - vec2(shift, 0.0)).b;
    float fleck = step(0.97, texture(_Noise, fract(uv * 3.0 + _uTime)).g) * _Strength;
    o_Color = vec4(mix(vec3(r, c.g, b), _Color.rgb, clamp(fleck, 0.0, 1.0)), c.a);
}
