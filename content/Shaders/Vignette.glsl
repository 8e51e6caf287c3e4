// Vignette: the picture clear out to the radius _Vignette1 and darkened from there to black at the
// radius _Vignette0 (0 the centre, 1 the corners); at 1 and beyond nothing darkens, so a clear
// radius of 1 is no vignette.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
uniform float _Vignette0 = 1.0;
uniform float _Vignette1 = 1.0;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float r = length(v_TexCoord - 0.5) * 1.4142136;
    float clear = _Vignette1;
    float black = max(_Vignette0, clear + 0.001);
    float dark = smoothstep(clear, black, r);
    o_Color = vec4(c.rgb * (1.0 - dark), c.a);
}
