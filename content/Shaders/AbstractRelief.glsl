// Abstract relief: an embossed grey relief of the picture, strongest round the row _YPos, _Intensity deep, shown by _Opacity; drawn last.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 1.0;
uniform float _Opacity = 0.0;
uniform float _YPos = 0.5;
uniform sampler2D _NoiseTex;
void main() {
    vec2 uv = v_TexCoord;
    vec2 px = 2.0 / _ScreenParams.xy;
    float n = texture(_NoiseTex, fract(uv * 1.3)).r - 0.5;
    float relief = Luma(texture(_MainTex, uv - px).rgb) - Luma(texture(_MainTex, uv + px).rgb);
    float band = exp(-pow((uv.y - _YPos) * 2.5, 2.0));
    vec3 grey = vec3(0.5 + relief * _Intensity * 4.0 + n * 0.2 * band);
    vec4 c = texture(_MainTex, uv);
    o_Color = vec4(mix(c.rgb, clamp(grey, 0.0, 1.0), clamp(_Opacity, 0.0, 1.0)), c.a);
}
