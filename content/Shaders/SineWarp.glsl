// Sine warp: rows waved sideways (_Intensity the wave count, _WarpStrength the swing, _uTime the phase) with noise, shown by _Opacity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 200.0;
uniform float _WarpStrength = 0.0;
uniform float _uTime = 0.0;
uniform float _Opacity = 0.0;
uniform sampler2D _Noise;
void main() {
    vec2 uv = v_TexCoord;
    float n = texture(_Noise, fract(vec2(uv.y * 4.0, 0.25))).r - 0.5;
    float wave = sin(uv.y * _Intensity * 0.1 + _uTime * 6.2831853) + n * 0.3;
    // _WarpStrength is the swing in picture widths (0.04: about a twenty-fifth of the screen).
    vec2 warped = vec2(fract(uv.x + wave * _WarpStrength), uv.y);
    vec4 c = texture(_MainTex, uv);
    o_Color = vec4(mix(c.rgb, texture(_MainTex, warped).rgb, clamp(_Opacity, 0.0, 1.0)), c.a);
}
