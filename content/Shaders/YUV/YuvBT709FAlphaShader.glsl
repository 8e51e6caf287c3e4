// Pictures kept as BT.709 YCbCr planes in full range, drawn through sprite renderers; alpha from "_TexA" (opaque when unset).
#pragma blend alpha
#pragma queue transparent

uniform sampler2D _TexY;
uniform sampler2D _TexU;
uniform sampler2D _TexV;
uniform sampler2D _TexA; // default: white

#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
out vec4 v_Color;
out vec2 v_TexCoord;
void main() {
    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
}

#shader fragment
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    float y = texture(_TexY, v_TexCoord).r;
    float u = texture(_TexU, v_TexCoord).r - 128.0 / 255.0;
    float v = texture(_TexV, v_TexCoord).r - 128.0 / 255.0;
    vec3 rgb = vec3(y + 1.5748 * v, y - 0.1873 * u - 0.4681 * v, y + 1.8556 * u);
    float a = texture(_TexA, v_TexCoord).r;
    o_Color = vec4(clamp(rgb, 0.0, 1.0), a) * v_Color;
}
