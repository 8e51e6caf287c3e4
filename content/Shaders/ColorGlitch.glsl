// Colour glitch over a camera's picture: bands of rows picked by the noise texture slide sideways,
// red and blue split apart and the slid bands take on the tint. _Intensity decides how many bands
// glitch and how strongly they are tinted, _Strength how far they slide and split, _uTime which
// rows of the noise are read; with intensity and strength 0 the picture passes unchanged.
uniform float _Intensity = 0.0;
uniform float _Strength = 0.0;
uniform float _uTime = 0.0;
uniform vec4 _Color = vec4(1.0, 0.0, 1.0, 1.0);

#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_TexCoord;
out vec2 v_TexCoord;
void main() {
    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);
    v_TexCoord = a_TexCoord;
}

#shader fragment
uniform sampler2D _MainTex;
uniform sampler2D _Noise;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec2 uv = v_TexCoord;
    float row = floor(uv.y * 36.0) / 36.0;
    vec4 n = texture(_Noise, vec2(fract(_uTime * 0.137), fract(row + _uTime * 0.071)));
    float band = _Intensity > 0.0 ? step(1.0 - _Intensity, n.r) : 0.0;
    float shift = (n.g - 0.5) * _Strength * band;
    vec2 split = vec2(_Strength * 0.04 * (0.5 + n.b), 0.0);
    vec2 at = uv + vec2(shift, 0.0);
    vec4 centre = texture(_MainTex, at);
    float red = texture(_MainTex, at + split).r;
    float blue = texture(_MainTex, at - split).b;
    vec3 colour = vec3(red, centre.g, blue);
    colour = mix(colour, colour * _Color.rgb + _Color.rgb * 0.2, band * clamp(_Intensity, 0.0, 1.0) * _Color.a);
    o_Color = vec4(colour, centre.a);
}
