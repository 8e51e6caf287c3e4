// Vignette: mix(c, c × colour, intensity × smoothstep(1 − smoothness, 1, r)), r the distance from
// the centre scaled so that a centred vignette's corners are at 1.
uniform sampler2D _MainTex;
uniform vec4 _VignetteColor;
uniform vec4 _VignetteParams; // centre x, centre y, intensity, smoothness
uniform float _VignetteRoundness = 1.0;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    float stretch = mix(1.0, _ScreenParams.x / _ScreenParams.y, _VignetteRoundness);
    vec2 d = (v_TexCoord - _VignetteParams.xy) * vec2(stretch, 1.0);
    float r = length(d) / length(vec2(0.5 * stretch, 0.5));
    float f = smoothstep(1.0 - _VignetteParams.w, 1.0, r) * _VignetteParams.z;
    o_Color = vec4(mix(c.rgb, c.rgb * _VignetteColor.rgb, f), c.a);
}
