// Nebula: violet and teal clouds of the noise with the star map over them, added by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
uniform sampler2D _Noise;
uniform sampler2D _StarMap0;
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    vec3 n = texture(_Noise, fract(uv * vec2(1.6, 0.9))).rgb;
    vec3 cloud = mix(vec3(0.35, 0.1, 0.55), vec3(0.05, 0.55, 0.6), n.g) * smoothstep(0.35, 0.8, n.r);
    float stars = texture(_StarMap0, fract(uv * vec2(2.0, 1.125))).r;
    o_Color = vec4(c.rgb + (cloud + stars) * clamp(_Intensity, 0.0, 1.0), c.a);
}
