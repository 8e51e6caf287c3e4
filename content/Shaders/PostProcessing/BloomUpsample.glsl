// Bloom, coming back up: the mean of this level (_BloomTex) and the level below (_MainTex) read
// through a 3×3 tent (four taps in fast mode).
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BloomTex; // default: black
uniform float _Fast;
#shader vertex fullscreen

#shader fragment
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec2 d = _MainTex_TexelSize.xy;
    vec3 low;
    if (_Fast > 0.5) {
        low = (texture(_MainTex, v_TexCoord + vec2(-d.x, -d.y) * 0.5).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, -d.y) * 0.5).rgb +
               texture(_MainTex, v_TexCoord + vec2(-d.x, d.y) * 0.5).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, d.y) * 0.5).rgb) * 0.25;
    } else {
        low = texture(_MainTex, v_TexCoord).rgb * 4.0;
        low += (texture(_MainTex, v_TexCoord + vec2(-d.x, 0.0)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, 0.0)).rgb +
                texture(_MainTex, v_TexCoord + vec2(0.0, -d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(0.0, d.y)).rgb) * 2.0;
        low += texture(_MainTex, v_TexCoord + vec2(-d.x, -d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, -d.y)).rgb +
               texture(_MainTex, v_TexCoord + vec2(-d.x, d.y)).rgb + texture(_MainTex, v_TexCoord + vec2(d.x, d.y)).rgb;
        low *= 1.0 / 16.0;
    }
    o_Color = vec4((low + texture(_BloomTex, v_TexCoord).rgb) * 0.5, 1.0);
}
