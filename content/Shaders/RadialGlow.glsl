// Radial glow: a zoom blur out of the centre over _Radius, tinted by _Color, _Intensity strong, shown by _Opacity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.15;
uniform float _Radius = 0.0;
uniform float _Opacity = 0.0;
uniform vec4 _Color = vec4(1.0);
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 10; ++i) {
        float s = 1.0 - _Radius * 0.1 * float(i) / 9.0;
        sum += texture(_MainTex, 0.5 + (uv - 0.5) * s).rgb;
    }
    vec3 glow = c.rgb + sum / 10.0 * _Color.rgb * _Intensity * 4.0;
    o_Color = vec4(mix(c.rgb, glow, clamp(_Opacity, 0.0, 1.0)), c.a);
}
