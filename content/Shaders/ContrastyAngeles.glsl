// Contrast burst: the picture pushed to hard black and white by _Process, warped by the noise, with a light band at _HighLightPosition turned by _Rotation.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _uTime = 0.0;
uniform float _Process = 0.0;
uniform float _Rotation = 2.0;
uniform float _Intensity = 2.0;
uniform float _Warp = 0.0;
uniform vec4 _ScreenSize = vec4(1920.0, 1080.0, 0.0, 0.0);
uniform float _HighLightPosition = 0.0;
uniform sampler2D _Noise;
void main() {
    vec2 uv = v_TexCoord;
    vec2 n = texture(_Noise, fract(uv * 0.7 + vec2(_uTime * 0.05, 0.0))).rg - 0.5;
    vec2 warped = uv + n * _Warp * 0.05;
    vec4 c = texture(_MainTex, warped);
    float l = clamp((Luma(c.rgb) - 0.5) * _Intensity + 0.5, 0.0, 1.0);
    vec2 p = (uv - 0.5) * vec2(_ScreenSize.x / max(_ScreenSize.y, 1.0), 1.0);
    float along = dot(p, vec2(cos(_Rotation), sin(_Rotation)));
    float band = exp(-pow((along - _HighLightPosition) * 6.0, 2.0));
    vec3 hard = vec3(smoothstep(0.45, 0.55, l)) + band * 0.5;
    o_Color = vec4(mix(texture(_MainTex, uv).rgb, clamp(hard, 0.0, 1.0), clamp(_Process, 0.0, 1.0)), c.a);
}
