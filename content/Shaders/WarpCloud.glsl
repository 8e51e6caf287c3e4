// Warp clouds: clouds of the noise, coloured from _Color0 to _Color1, laid over a warped picture by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
uniform vec4 _Color0 = vec4(0.0, 0.0, 0.0, 1.0);
uniform vec4 _Color1 = vec4(0.0, 0.0, 1.0, 1.0);
uniform sampler2D _Noise;
void main() {
    vec2 uv = v_TexCoord;
    float n = texture(_Noise, fract(uv * vec2(1.5, 0.85))).r;
    vec2 warped = clamp(uv + (n - 0.5) * 0.04 * _Intensity, 0.0, 1.0);
    vec4 c = texture(_MainTex, warped);
    vec3 cloud = mix(_Color0.rgb, _Color1.rgb, n);
    o_Color = vec4(mix(texture(_MainTex, uv).rgb, mix(c.rgb, cloud, n), clamp(_Intensity, 0.0, 1.0)), c.a);
}
