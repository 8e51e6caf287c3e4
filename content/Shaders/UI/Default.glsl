// UI graphics: the texture tinted by the vertex colour, clipped to a rectangle of the canvas whose
// edges may fade out, alpha blended and drawn in order without depth testing.
#pragma blend alpha
#pragma ztest always
#pragma zwrite off
#pragma queue transparent
uniform mat4 _WorldToCanvas;
uniform vec4 _ClipRect = vec4(-1e9, -1e9, 1e9, 1e9);
uniform vec4 _ClipSoftness = vec4(0.0);
uniform float _UseClip = 0.0;

#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
out vec4 v_Color;
out vec2 v_TexCoord;
out vec2 v_CanvasPosition;
void main() {
    vec4 world = _ObjectToWorld * vec4(a_Position, 1.0);
    gl_Position = _MatrixVP * world;
    v_CanvasPosition = (_WorldToCanvas * world).xy;
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
}

#shader fragment
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_TexCoord;
in vec2 v_CanvasPosition;
out vec4 o_Color;
// 0 outside the edge, 1 inside beyond the fade width.
float Edge(float inside, float softness) {
    return softness > 0.0 ? clamp(inside / softness, 0.0, 1.0) : step(0.0, inside);
}
void main() {
    vec4 color = texture(_MainTex, v_TexCoord) * v_Color;
    if (_UseClip > 0.5) {
        vec2 p = v_CanvasPosition;
        color.a *= Edge(p.x - _ClipRect.x, _ClipSoftness.x) * Edge(_ClipRect.z - p.x, _ClipSoftness.z) *
                   Edge(p.y - _ClipRect.y, _ClipSoftness.y) * Edge(_ClipRect.w - p.y, _ClipSoftness.w);
    }
    o_Color = color;
}
