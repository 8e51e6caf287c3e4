// Pixelize: the picture in square cells, _PixelResolution across, _ScreenSize giving the aspect.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _PixelResolution = 1000.0;
uniform vec4 _ScreenSize = vec4(16.0, 9.0, 0.0, 0.0);
void main() {
    vec2 cells = vec2(max(_PixelResolution, 1.0), max(_PixelResolution * _ScreenSize.y / max(_ScreenSize.x, 1.0), 1.0));
    vec2 uv = (floor(v_TexCoord * cells) + 0.5) / cells;
    o_Color = texture(_MainTex, uv);
}
