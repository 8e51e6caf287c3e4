// Sprites, lines and text: the texture tinted by the vertex colour, alpha blended.
#pragma blend alpha
#pragma queue transparent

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
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_TexCoord) * v_Color;
}
