// Phantom glow: a blurred copy within _Radius added on top, by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Radius = 0.0;
uniform float _Intensity = 0.0;
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 0.5235988;
        sum += texture(_MainTex, clamp(uv + vec2(cos(a), sin(a)) * _Radius * 0.05, 0.0, 1.0)).rgb;
    }
    o_Color = vec4(c.rgb + sum / 12.0 * _Intensity, c.a);
}
