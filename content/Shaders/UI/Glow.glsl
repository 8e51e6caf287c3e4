// UI outer glow: the graphic over a halo of the glow colour whose alpha falls from 1 at the shape
// (alpha ≥ 0.5) to 0 at the margin, 1 − d/margin; d is found on 8 rings of 32 directions and
// refined by three halvings between rings (to 1/128 of the margin); clipped like other UI
// graphics. The mesh has been grown by the margin; the shape's own texture rectangle is
// _ShapeUvRect (x min, y min, x max, y max), and nothing of the texture shows outside it.
#pragma blend alpha
#pragma ztest always
#pragma zwrite off
#pragma queue transparent
uniform mat4 _WorldToCanvas;
uniform vec4 _ClipRect = vec4(-1e9, -1e9, 1e9, 1e9);
uniform vec4 _ClipSoftness = vec4(0.0);
uniform float _UseClip = 0.0;
uniform vec4 _GlowColor = vec4(1.0, 1.0, 1.0, 0.8);
uniform vec4 _ShapeUvRect = vec4(0.0, 0.0, 1.0, 1.0);
uniform vec4 _GlowMargin = vec4(0.0);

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
float Edge(float inside, float softness) {
    return softness > 0.0 ? clamp(inside / softness, 0.0, 1.0) : step(0.0, inside);
}
bool InShape(vec2 uv) {
    return uv.x >= _ShapeUvRect.x && uv.y >= _ShapeUvRect.y && uv.x <= _ShapeUvRect.z && uv.y <= _ShapeUvRect.w;
}
float ShapeAlpha(vec2 uv) {
    return InShape(uv) ? texture(_MainTex, uv).a : 0.0;
}
void main() {
    vec4 shape = InShape(v_TexCoord) ? texture(_MainTex, v_TexCoord) * v_Color : vec4(0.0);
    float halo = 0.0;
    if (ShapeAlpha(v_TexCoord) >= 0.5) {
        halo = 1.0;
    } else {
        // The nearest reach of the shape in margins: the first ring that meets it, then halved
        // down along each direction that met it there.
        float nearest = 2.0;
        for (int k = 1; k <= 8 && nearest > 1.0; ++k) {
            float r = float(k) / 8.0;
            for (int j = 0; j < 32; ++j) {
                float angle = float(j) * 0.19634954;
                vec2 step = vec2(cos(angle), sin(angle)) * _GlowMargin.xy;
                if (ShapeAlpha(v_TexCoord + step * r) < 0.5)
                    continue;
                float lo = r - 0.125, hi = r;
                for (int i = 0; i < 3; ++i) {
                    float mid = 0.5 * (lo + hi);
                    if (ShapeAlpha(v_TexCoord + step * mid) >= 0.5)
                        hi = mid;
                    else
                        lo = mid;
                }
                nearest = min(nearest, 0.5 * (lo + hi));
            }
        }
        halo = nearest <= 1.0 ? 1.0 - nearest : 0.0;
    }
    float glowAlpha = _GlowColor.a * halo * v_Color.a;
    float alpha = shape.a + glowAlpha * (1.0 - shape.a);
    vec3 rgb = alpha > 0.0 ? (shape.rgb * shape.a + _GlowColor.rgb * glowAlpha * (1.0 - shape.a)) / alpha : vec3(0.0);
    vec4 color = vec4(rgb, alpha);
    if (_UseClip > 0.5) {
        vec2 p = v_CanvasPosition;
        color.a *= Edge(p.x - _ClipRect.x, _ClipSoftness.x) * Edge(_ClipRect.z - p.x, _ClipSoftness.z) *
                   Edge(p.y - _ClipRect.y, _ClipSoftness.y) * Edge(_ClipRect.w - p.y, _ClipSoftness.w);
    }
    o_Color = color;
}
