// Lens distortion: the picture read from p × (1 + k × r²) around the centre, per axis weighted,
// zoomed by 1 / scale; what falls outside the picture is black.
uniform sampler2D _MainTex;
uniform vec4 _Distortion;       // k (intensity / 100), x weight, y weight, 1 / scale
uniform vec4 _DistortionCenter; // centre, −1..1 per axis
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec2 centre = 0.5 + _DistortionCenter.xy * 0.5;
    vec2 p = (v_TexCoord - centre) * _Distortion.w;
    float r2 = dot(p, p);
    vec2 uv = centre + p * (1.0 + _Distortion.x * r2 * _Distortion.yz);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0)
        o_Color = vec4(0.0, 0.0, 0.0, 1.0);
    else
        o_Color = texture(_MainTex, uv);
}
