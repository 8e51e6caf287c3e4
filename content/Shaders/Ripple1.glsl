// Ripple: rings round _Pos.xy (0..1 of the screen), _Pos.z the wave position, _Pos.w the amplitude, _Strength the swing; _Location keeps the shader's own value.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform vec4 _Pos = vec4(0.0);
uniform float _Location = 0.0;
uniform float _Strength = 1.2;
void main() {
    vec2 uv = v_TexCoord;
    vec2 aspect = vec2(_ScreenParams.x / _ScreenParams.y, 1.0);
    vec2 d = (uv - _Pos.xy) * aspect;
    float r = length(d);
    float wave = sin((r - _Pos.z) * 60.0 + _Location) * exp(-abs(r - _Pos.z) * 8.0);
    vec2 dir = r > 0.0 ? d / r : vec2(0.0);
    o_Color = texture(_MainTex, clamp(uv + dir / aspect * wave * _Pos.w * _Strength * 0.02, 0.0, 1.0));
}
