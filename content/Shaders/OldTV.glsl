// Old television: sepia, scan lines and a dark rounded edge, by _Intensity.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
void main() {
    vec2 uv = v_TexCoord;
    vec4 c = texture(_MainTex, uv);
    float l = Luma(c.rgb);
    vec3 sepia = vec3(l * 1.07, l * 0.9, l * 0.7);
    float scan = 0.75 + 0.25 * cos(uv.y * _ScreenParams.y * 3.1415927);
    vec2 d = uv - 0.5;
    float edge = 1.0 - smoothstep(0.3, 0.72, length(d));
    vec3 tv = sepia * scan * edge;
    o_Color = vec4(mix(c.rgb, tv, clamp(_Intensity, 0.0, 1.0)), c.a);
}
