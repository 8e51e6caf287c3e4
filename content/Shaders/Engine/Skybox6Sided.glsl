// The sky box: six pictures on the faces of a cube around the camera, drawn behind everything.
#pragma blend off
#pragma ztest always
#pragma zwrite off
#pragma queue background

uniform sampler2D _FrontTex; // default: black
uniform sampler2D _BackTex;  // default: black
uniform sampler2D _LeftTex;  // default: black
uniform sampler2D _RightTex; // default: black
uniform sampler2D _UpTex;    // default: black
uniform sampler2D _DownTex;  // default: black
uniform vec4 _Tint = vec4(1.0, 1.0, 1.0, 1.0);

#shader vertex
layout(location = 0) in vec3 a_Position;
out vec3 v_Direction;
void main() {
    // The quad covers the screen; each corner looks along its view ray, turned into world space.
    vec4 view = inverse(_MatrixP) * vec4(a_Position.xy, 1.0, 1.0);
    v_Direction = transpose(mat3(_MatrixV)) * (view.xyz / view.w);
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}

#shader fragment
in vec3 v_Direction;
out vec4 o_Color;
void main() {
    vec3 d = normalize(v_Direction);
    vec3 a = abs(d);
    vec4 c;
    if (a.z >= a.x && a.z >= a.y) {
        vec2 uv = vec2(d.z > 0.0 ? d.x : -d.x, d.y) / a.z * 0.5 + 0.5;
        c = d.z > 0.0 ? texture(_FrontTex, uv) : texture(_BackTex, uv);
    } else if (a.x >= a.y) {
        vec2 uv = vec2(d.x > 0.0 ? -d.z : d.z, d.y) / a.x * 0.5 + 0.5;
        c = d.x > 0.0 ? texture(_LeftTex, uv) : texture(_RightTex, uv);
    } else {
        vec2 uv = vec2(d.x, d.y > 0.0 ? -d.z : d.z) / a.y * 0.5 + 0.5;
        c = d.y > 0.0 ? texture(_UpTex, uv) : texture(_DownTex, uv);
    }
    o_Color = vec4(c.rgb * _Tint.rgb, 1.0);
}
