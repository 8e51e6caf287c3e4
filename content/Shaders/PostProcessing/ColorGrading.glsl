// Colour grading: each colour looked up in a 32×32×32 table laid out as 32 slices (one per blue
// step) of 32×32 (red across, green up), interpolated between the two nearest slices.
uniform sampler2D _MainTex;
uniform sampler2D _Lut;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    vec3 x = clamp(c.rgb, 0.0, 1.0);
    float slice = x.b * 31.0;
    float s0 = floor(slice);
    float s1 = min(s0 + 1.0, 31.0);
    vec2 uv0 = vec2((s0 * 32.0 + x.r * 31.0 + 0.5) / 1024.0, (x.g * 31.0 + 0.5) / 32.0);
    vec2 uv1 = vec2((s1 * 32.0 + x.r * 31.0 + 0.5) / 1024.0, uv0.y);
    o_Color = vec4(mix(texture(_Lut, uv0).rgb, texture(_Lut, uv1).rgb, slice - s0), c.a);
}
