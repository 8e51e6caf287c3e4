// Sunshine: a warm light from the top right with soft rays, by _Opacity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Opacity = 0.0;
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    vec2 d = (uv - vec2(0.9, 1.05)) * vec2(_ScreenParams.x / _ScreenParams.y, 1.0);
    float glow = exp(-dot(d, d) * 2.5);
    float rays = 0.6 + 0.4 * cos(atan(d.y, d.x) * 14.0);
    vec3 sun = vec3(1.0, 0.82, 0.5) * glow * rays;
    o_Color = vec4(c.rgb + sun * clamp(_Opacity, 0.0, 1.0), c.a);
}
