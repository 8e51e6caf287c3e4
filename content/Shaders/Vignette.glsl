// Vignette: the corners darkened by _Vignette1 from _Vignette0 (0 the centre, 1 the corners) outwards.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Vignette0 = 1.0;
uniform float _Vignette1 = 0.0;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float r = length(v_TexCoord - 0.5) * 1.4142136;
    float dark = clamp(_Vignette1, 0.0, 1.0) * smoothstep(_Vignette0, _Vignette0 + 0.5, r);
    o_Color = vec4(c.rgb * (1.0 - dark), c.a);
}
