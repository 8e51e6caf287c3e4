// Full-screen copy: the source image as it is.
#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_TexCoord);
}
