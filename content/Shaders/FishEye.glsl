// Fish eye: the picture bulged from its centre by _Intensity (negative pinches); what falls outside is black.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Intensity = 0.0;
void main() {
    vec2 d = v_TexCoord - 0.5;
    vec2 uv = 0.5 + d * (1.0 - _Intensity * dot(d, d) * 2.0);
    vec4 c = texture(_MainTex, clamp(uv, 0.0, 1.0));
    float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
    o_Color = vec4(c.rgb * inside, c.a);
}
