// Bloom, last step: the picture plus the glow times intensity and colour, plus the lens dirt
// lit by the glow.
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex; // default: black
uniform sampler2D _DirtTex;  // default: black
uniform vec4 _Bloom;         // intensity, dirt intensity
uniform vec4 _BloomColor = vec4(1.0);
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_TexCoord);
    vec3 glow = texture(_BloomTex, v_TexCoord).rgb;
    vec3 dirt = texture(_DirtTex, v_TexCoord).rgb * _Bloom.y;
    c.rgb += glow * _Bloom.x * _BloomColor.rgb + glow * dirt;
    o_Color = c;
}
