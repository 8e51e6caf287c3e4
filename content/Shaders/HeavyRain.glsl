// Heavy rain: up to three layers (_Layers) of slanted streaks from the star maps, shifted by _Random, brightened by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
uniform vec4 _Random = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _Layers = 1.0;
uniform sampler2D _Noise;
uniform sampler2D _StarMap0;
uniform sampler2D _StarMap1;
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    float rain = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (float(i) >= _Layers) break;
        float s = 1.0 + float(i) * 0.7;
        vec2 p = vec2(uv.x * 2.0 * s + uv.y * 0.3, uv.y * 0.08 * s) + _Random.xy * (0.13 + float(i) * 0.07);
        float a = i == 1 ? texture(_StarMap1, fract(p)).r : texture(_StarMap0, fract(p)).r;
        rain += a * (1.0 - float(i) * 0.25);
    }
    float n = texture(_Noise, fract(uv * 3.0 + _Random.xy)).b;
    float k = clamp(_Intensity, 0.0, 1.0);
    o_Color = vec4(c.rgb * (1.0 - 0.25 * k) + vec3(0.75, 0.8, 0.9) * rain * (0.8 + 0.2 * n) * k, c.a);
}
