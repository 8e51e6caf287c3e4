// Random glitch: 16-pixel blocks whose hash is below _Threshold show the picture moved by (_OffsetX, _OffsetY) in the colours of the hash texture.

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float Hash1(float x) { return fract(sin(x * 12.9898) * 43758.5453); }
uniform float _Threshold = 0.0;
uniform float _OffsetX = 0.0;
uniform float _OffsetY = 0.0;
uniform sampler2D _HashNoise;
uniform sampler2D _ColorTex;
void main() {
    vec2 uv = v_TexCoord;
    vec2 block = floor(uv * _ScreenParams.xy / 16.0);
    float h = texture(_HashNoise, fract((block + vec2(_OffsetX, _OffsetY) * 37.0) / 256.0)).r;
    vec4 c = texture(_MainTex, uv);
    if (h < _Threshold) {
        vec3 moved = texture(_MainTex, fract(uv + vec2(_OffsetX, _OffsetY))).rgb;
        vec3 tint = texture(_ColorTex, fract(block / 16.0)).rgb;
        c.rgb = mix(moved, moved * tint * 1.5, 0.5);
    }
    o_Color = c;
}
