// Outline: white edges where the luma changes by more than _Threshold, over black, shown by _Opacity; _ScreenSize gives the aspect.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform vec4 _ScreenSize = vec4(16.0, 9.0, 0.0, 0.0);
uniform float _Threshold = 0.05;
uniform float _Opacity = 0.0;
void main() {
    vec2 uv = v_TexCoord;
    vec2 px = vec2(1.5 / _ScreenParams.x, 1.5 / _ScreenParams.y) * vec2(_ScreenSize.y / max(_ScreenSize.x, 1.0) * 16.0 / 9.0, 1.0);
    float gx = Luma(texture(_MainTex, uv + vec2(px.x, 0.0)).rgb) - Luma(texture(_MainTex, uv - vec2(px.x, 0.0)).rgb);
    float gy = Luma(texture(_MainTex, uv + vec2(0.0, px.y)).rgb) - Luma(texture(_MainTex, uv - vec2(0.0, px.y)).rgb);
    float edge = step(_Threshold, length(vec2(gx, gy)));
    vec4 c = texture(_MainTex, uv);
    o_Color = vec4(mix(c.rgb, vec3(edge), clamp(_Opacity, 0.0, 1.0)), c.a);
}
