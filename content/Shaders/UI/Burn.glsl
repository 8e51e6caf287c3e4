// UI burn transition: with n the noise at the pixel, w the edge width and c = rate × (1 + w), the
// graphic is intact where n ≥ c, shows the edge colour where c − w ≤ n < c and is burnt away
// (alpha 0) below, and wholly at a rate of 1; clipped like other UI graphics.
#pragma blend alpha
#pragma ztest always
#pragma zwrite off
#pragma queue transparent
uniform mat4 _WorldToCanvas;
uniform vec4 _ClipRect = vec4(-1e9, -1e9, 1e9, 1e9);
uniform vec4 _ClipSoftness = vec4(0.0);
uniform float _UseClip = 0.0;
uniform float _Rate = 0.0;
uniform vec4 _EdgeColor = vec4(1.0, 0.45, 0.1, 1.0);
uniform float _EdgeWidth = 0.1;
uniform vec4 _BurnNoise_ST = vec4(1.0, 1.0, 0.0, 0.0);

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
uniform sampler2D _BurnNoise;
in vec4 v_Color;
in vec2 v_TexCoord;
in vec2 v_CanvasPosition;
out vec4 o_Color;
float Edge(float inside, float softness) {
    return softness > 0.0 ? clamp(inside / softness, 0.0, 1.0) : step(0.0, inside);
}
void main() {
    vec4 color = texture(_MainTex, v_TexCoord) * v_Color;
    float n = texture(_BurnNoise, v_TexCoord * _BurnNoise_ST.xy + _BurnNoise_ST.zw).r;
    float cut = _Rate * (1.0 + _EdgeWidth);
    if (_Rate >= 1.0 || n < cut - _EdgeWidth)
        color.a = 0.0;
    else if (n < cut)
        color.rgb = mix(color.rgb, _EdgeColor.rgb, _EdgeColor.a);
    if (_UseClip > 0.5) {
        vec2 p = v_CanvasPosition;
        color.a *= Edge(p.x - _ClipRect.x, _ClipSoftness.x) * Edge(_ClipRect.z - p.x, _ClipSoftness.z) *
                   Edge(p.y - _ClipRect.y, _ClipSoftness.y) * Edge(_ClipRect.w - p.y, _ClipSoftness.w);
    }
    o_Color = color;
}
