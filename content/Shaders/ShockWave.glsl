// Shock wave: a ring of refraction at distance _Position from _Center (0..1 of the screen), _Density sharp, _Intensity strong.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform vec4 _ScreenSize = vec4(1920.0, 1080.0, 0.0, 0.0);
uniform float _Intensity = 0.1;
uniform float _Position = 0.0;
uniform float _Density = 25.0;
uniform vec4 _Center = vec4(0.0);
void main() {
    vec2 uv = v_TexCoord;
    vec2 aspect = vec2(_ScreenSize.x / max(_ScreenSize.y, 1.0), 1.0);
    vec2 d = (uv - _Center.xy) * aspect;
    float r = length(d);
    float x = (r - _Position) * _Density;
    float ring = _Position > 0.0 ? x * exp(-x * x) : 0.0;
    vec2 dir = r > 0.0 ? d / r : vec2(0.0);
    o_Color = texture(_MainTex, clamp(uv + dir / aspect * ring * _Intensity * 0.2, 0.0, 1.0));
}
